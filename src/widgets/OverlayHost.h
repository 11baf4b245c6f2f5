#pragma once

#include <memory>

namespace ui {
class View;
}

namespace lumesca {

// Where the app's own alerts and pick-one boxes attach: the first subview of the key window as the phone
// has it, which is the top presented screen's view while one is presented (the key window itself while it
// has no subview); null when there is no key window.
std::shared_ptr<ui::View> overlayHostView();

}  // namespace lumesca
