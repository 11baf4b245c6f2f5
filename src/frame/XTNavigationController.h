#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

namespace lumesca {

// The app's navigation stack: the window's root stack and the side-menu container's main stack. Its own
// bar stays hidden because every screen draws its own bar, and a stack inside another stack clears the
// outer one's bar so that it does not show through.
class XTNavigationController : public ui::NavigationController {
  public:
    explicit XTNavigationController(std::shared_ptr<ui::ViewController> root = nullptr)
        : ui::NavigationController(std::move(root)) {}

    void viewDidLoad() override;
    void didMoveToParentViewController(ui::ViewController* parent) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMask::All;
    }

  private:
    // A stack may load before or after it is placed inside another; either way the outer bar is cleared.
    void clearEnclosingBar();
};

}  // namespace lumesca
