#pragma once

#include <memory>

namespace ui {
class View;
}

namespace lumesca {

// Where the app's own alerts and pick-one boxes attach: the first subview of the key window (the key
// window itself while it has none); null when there is no key window.
std::shared_ptr<ui::View> overlayHostView();

}  // namespace lumesca
