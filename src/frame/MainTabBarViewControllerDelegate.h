#pragma once

namespace lumesca {

// What the tab root asks of the container it lives in (the side-menu container). Every operation is
// optional: the defaults do nothing. The container is a base screen and so already answers the base
// screen's delegate questions; this interface only adds the tab root's own.
class MainTabBarViewControllerDelegate {
  public:
    virtual ~MainTabBarViewControllerDelegate() = default;

    virtual void onShowLeftView() {}
    virtual void onRemoveTapObserver() {}
    virtual void onAddTapObserver() {}
    // Puts the main view back at the top of the screen.
    virtual void onResetY() {}
};

}  // namespace lumesca
