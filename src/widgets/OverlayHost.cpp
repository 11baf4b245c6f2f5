#include "widgets/OverlayHost.h"

#include <algorithm>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace lumesca {

std::shared_ptr<ui::View> overlayHostView() {
    const auto window = ui::Window::keyWindow();
    if (!window) {
        return nullptr;
    }
    const auto& layers = window->subviews();
    if (layers.empty()) {
        return window;
    }
    // On the phone a full-screen presentation takes the screens under it out of the window, so its first
    // subview is then the presented screen's: an overlay lands over what the person sees, not under it.
    if (const auto top = window->topViewController(); top && top->isViewLoaded()) {
        if (const auto shown = top->viewIfLoaded(); std::find(layers.begin(), layers.end(), shown) != layers.end()) {
            return shown;
        }
    }
    return layers.front();
}

}  // namespace lumesca
