#pragma once

namespace lumesca {

// Requests a screen passes to the container that shows it: the side-menu container and the tab root answer
// the side-menu ones; list screens use the rest. Every operation is optional: the defaults do nothing.
class BaseViewControllerDelegate {
  public:
    virtual ~BaseViewControllerDelegate() = default;

    virtual void initView() {}
    virtual void initData() {}
    virtual void onShowSliderView() {}
    virtual void backBtnClicked() {}
    virtual void onJumpToFilterViewController() {}
    // `direction`: a ui::SwipeDirection mask; `currentTabIndex`: the tag of the screen's view.
    virtual void dragWithDirect_withCurrentTabIndex(unsigned /*direction*/, int /*currentTabIndex*/) {}
    virtual void onLogout() {}
    virtual void onBackAnaShowSliderView() {}
    virtual void setTabbarHide(bool /*hide*/) {}
    virtual void refreshPreView() {}
};

}  // namespace lumesca
