/*
 * Hides the stack's own bar on load and clears the bar of a stack around it, on load and again
 * whenever the parent changes afterwards.
 */
#include "frame/XTNavigationController.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace lumesca {

void XTNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    setNavigationBarHidden(true);
    clearEnclosingBar();
}

void XTNavigationController::didMoveToParentViewController(ui::ViewController* parent) {
    ui::NavigationController::didMoveToParentViewController(parent);
    // Before loading, nothing is done here because viewDidLoad will make the same call.
    if (isViewLoaded()) {
        clearEnclosingBar();
    }
}

void XTNavigationController::clearEnclosingBar() {
    // Null when this stack is not inside another, as for a window's root.
    if (const auto outer = navigationController()) {
        outer->navigationBar()->setBackgroundColor(ui::Color::clear());
    }
}

LUMESCA_REGISTER_CLASS(XTNavigationController)

}  // namespace lumesca
