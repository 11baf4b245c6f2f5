#pragma once

#include "frame/BaseViewControllerDelegate.h"

namespace lumesca {

// What the tab root asks of the container it lives in (the side-menu container). Every operation is
// optional: the defaults do nothing.
class MainTabBarViewControllerDelegate : public BaseViewControllerDelegate {
  public:
    virtual void onShowLeftView() {}
    virtual void onRemoveTapObserver() {}
    virtual void onAddTapObserver() {}
    // Puts the main view back at the top of the screen.
    virtual void onResetY() {}
};

}  // namespace lumesca
