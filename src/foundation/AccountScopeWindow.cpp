#include <memory>
#include <vector>

#include "foundation/AccountScope.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace lumesca {

// What an account puts on the window is everything above the login screen at the bottom of the window's
// root stack: the screens pushed on that stack (the side-menu container and what it opened), the screens
// any of them presented (pickers, the video player, the photo browsers, the composers), the views laid on
// the window itself (full-window pictures, action sheets, the platform's alerts, tips), and the views laid
// on the root stack's own view, where the app's alerts and pick-one boxes attach. None of it may outlive
// the account: an open question would answer for nobody, a picture would cover the login screen.
void AccountScope::closeTheAccountsWindow() {
    const auto window = ui::Window::keyWindow();
    if (!window) {
        return;
    }
    const auto root = window->rootViewController();
    if (root && root->presentedViewController()) {
        // Without animation: the login screen shows once the road has ended, not a moment later.
        root->dismissViewController(false);
    }
    const auto rootView = root ? root->viewIfLoaded() : nullptr;
    for (const auto& laid : std::vector(window->subviews())) {
        if (laid != rootView) {
            laid->removeFromSuperview();
        }
    }
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(root);
    if (!stack) {
        return;
    }
    stack->popToRootViewController(true);
    if (!rootView) {
        return;
    }
    const auto loginScreen = stack->topViewController();
    const auto loginView = loginScreen ? loginScreen->viewIfLoaded() : nullptr;
    for (const auto& laid : std::vector(rootView->subviews())) {
        if (laid != loginView && laid != stack->navigationBar()) {
            laid->removeFromSuperview();
        }
    }
}

}  // namespace lumesca
