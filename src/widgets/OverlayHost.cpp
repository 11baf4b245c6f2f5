#include "widgets/OverlayHost.h"

#include "platform/ui/Window.h"

namespace lumesca {

std::shared_ptr<ui::View> overlayHostView() {
    const auto window = ui::Window::keyWindow();
    if (!window) {
        return nullptr;
    }
    if (window->subviews().empty()) {
        return window;
    }
    return window->subviews().front();
}

}  // namespace lumesca
