#include "frame/XTNavigationController.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace lumesca {

void XTNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    setNavigationBarHidden(true);
    if (const auto outer =
            parentViewController() ? parentViewController()->navigationController() : nullptr) {
        outer->navigationBar()->setBackgroundColor(ui::Color::clear());
    }
}

LUMESCA_REGISTER_CLASS(XTNavigationController)

}  // namespace lumesca
