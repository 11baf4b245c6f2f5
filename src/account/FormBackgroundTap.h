#pragma once

#include <functional>
#include <memory>

namespace ui {
class View;
}

namespace lumesca {

// A tap on `view` runs `action`. The account forms close the keyboard so when the user touches the screen
// outside their rows and buttons. `view` is a backdrop that holds none of them: a screen reader passes it by.
void addFormBackgroundTap(ui::View& view, std::function<void()> action);

// Puts a clear view over the whole of `screenView`, behind everything else, that takes the touches landing
// on no row or button and runs `action` for each tap.
std::shared_ptr<ui::View> addFormBackgroundTapView(ui::View& screenView, std::function<void()> action);

}  // namespace lumesca
