#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "screens/BaseViewControllerDelegate.h"
#include "screens/ChangeFollower.h"

namespace os {
struct Notification;
}

namespace ui {
class Button;
class Control;
class Font;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class ClassIconImageView;
class EmptyTipView;

// The screen almost every full page derives from. It draws its own navigation bar (the navigation
// stack's bar stays hidden): a back button that pops the screen, the title, and a right button, all open to
// subclasses to restyle or hide. It offers waiting spinners and short messages over the screen, an
// empty-state view, keyboard hooks, the right swipe that asks the container for the side menu, and it
// reports its appearance to the usage-analytics service under its class name. Portrait only.
//
// Subclasses override the empty hooks (initView, initData, settingBtnClicked, keyboardWillShow,
// keyboardWillHide, hiddenKeyboardBtnAction) and observe notifications through observeNotification, so that
// the screen stops observing when it goes away. A screen that shows an item follows its owner's
// announcements through followOwner, the one way a screen follows a record. Main thread only.
class BaseViewController : public ui::ViewController,
                           public ui::GestureRecognizerDelegate,
                           public BaseViewControllerDelegate {
  public:
    static constexpr double kNavigationBarHeight = 64;
    static constexpr const char* kNetworkFailureText = "通讯失败，请检查网络是否正常！";

    BaseViewController();
    ~BaseViewController() override;

    // ---- Life cycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotate() const override { return false; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMask::Portrait;
    }
    // The edge swipe back keeps working with the stack's own bar hidden, except while the screen's waiting
    // view shows: that covers the whole screen, so a page that waits for an answer is not left before it.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override;

    // ---- Navigation bar ----
    // Also the text of the bar's title label.
    void setTitle(std::string title) override;
    // Stops observing "delete", then pops the screen, animated.
    void backBtnClicked() override;
    // The right button's action; does nothing here.
    virtual void settingBtnClicked() {}
    // Whether this screen's settingBtnClicked does something. The right button shows the bar's own picture
    // only then; a screen that gives the button a title or picture of its own shows it as it chose.
    virtual bool settingBtnActs() const { return false; }
    void removeBackBtn();
    // Turns the back button into the avatar button.
    void setSliderBtn();
    void sliderBtnClicked(ui::Control& sender);
    // The back button at (10, 20), 46 x 46, with the plain back arrow.
    void resetBackBtnImage();
    void setBackBtnHomeImage() {}
    // The right swipe: asks m_delegate to show the side menu from here.
    void SwipeToSliderView();
    // Loads an avatar address into userIconImageView, when a screen gave it one.
    void updateUserImage(const std::string& url);
    // A red mark beside the back button, kept hidden.
    void addHomeworkMark();
    virtual void homeworkCome(const os::Notification&) {}

    // ---- Waiting views and messages, over the screen's view ----
    // The waiting views are spinners: removing them never takes a tip or a message shown over the same
    // view, which stays its own time.
    // Removes every HUD at once, tips included, then shows a spinner until removed.
    void showWaitingView();
    // A spinner with the message, gone after 100 s.
    void showWaitingViewWithMessage(const std::string& message);
    // A spinner gone after the given seconds.
    void showWaitingViewWith(int seconds);
    // Hides the spinner shown last; nothing when there is none.
    void removeWaitingView();
    // Hides every spinner.
    void removeAllWaitingView();
    // The text alone, 150 points below the middle, for 1 s.
    void showMsg(const std::string& text);
    // Hides the spinner shown last and shows the network failure text.
    void showError();
    // The text as a standard 1 s tip.
    void handleError(const std::string& text);

    // ---- Empty state ----
    // Replaces the empty view with a new one showing the tip below the bar.
    virtual void showEmptyWith(const std::string& tip);
    void showEmptyIfNeedWithMessage_noData(const std::string& tip, bool noData);
    virtual void removeEmptyView();
    const std::shared_ptr<EmptyTipView>& emptyTipView() const { return emptyTipView_; }

    // ---- Keyboard ----
    void addKeyboardObserve();
    void removeKeyboardObserve();
    virtual void keyboardWillShow(const os::Notification&) {}
    virtual void keyboardWillHide(const os::Notification&) {}
    // A hidden button on the screen's view, made on first use, that screens lay over their content while
    // the keyboard shows; pressing it calls hiddenKeyboardBtnAction.
    const std::shared_ptr<ui::Button>& hiddenKeyboardBtn();
    virtual void hiddenKeyboardBtnAction(ui::Control& /*sender*/) {}

    // The room the text takes in the font, wrapped at the screen's width less 70 points.
    static ui::Size getStringheight_stringContent(const ui::Font& font, std::string_view text);

    const std::shared_ptr<ui::ImageView>& homeworkMarkImageView() const { return homeworkMarkImageView_; }

    // The container that hears the side-menu requests; whoever builds the screen sets it.
    std::weak_ptr<BaseViewControllerDelegate> m_delegate;
    // The avatar updateUserImage loads into; none unless a screen gives one.
    std::shared_ptr<ClassIconImageView> userIconImageView;
    // Set by the side menu and the "my" tab on the screen they open.
    bool fromSide = false;

  protected:
    // The bar and its views, made when the view loads. The bar's title label is `titleLabel` (the
    // controller's own title() keeps its name).
    std::shared_ptr<ui::ImageView> navigationBG;
    std::shared_ptr<ui::Button> backBtn;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> m_rightBtn;
    // True from creation; detail screens load their content on their first appearance and clear it.
    bool isRequest = true;

    // Observes a notification of the default centre for as long as the screen lives.
    void observeNotification(std::string name, std::function<void(const os::Notification&)> handler);
    void stopObservingNotification(const std::string& name);

    // Follows the owner's announcement `name` of an item the screen shows, for as long as the screen lives
    // (see ChangeFollower): `follow` runs at once while the screen shows, else as it next appears; `concerns`
    // (none: every change) picks the changes of the screen's items, and those that bring one into it.
    void followOwner(std::string name, ChangeFollower::Concerns concerns, ChangeFollower::Step follow,
                     ChangeFollower::Replay replay = ChangeFollower::Replay::Once);
    // The same for several announcements the screen follows alike: kept as one.
    void followOwners(const std::vector<std::string>& names, ChangeFollower::Concerns concerns,
                      ChangeFollower::Step follow,
                      ChangeFollower::Replay replay = ChangeFollower::Replay::Once);
    // Whether the screen's latest appearance ran what it kept of its owners' announcements: a screen that
    // asks again as it appears need not ask twice.
    bool followedAsItAppeared() const { return followedAsItAppeared_; }

  private:
    static constexpr double kMessageOffset = 150;
    static constexpr double kMessageDuration = 1.0;
    static constexpr double kMessageWithSpinnerLifetime = 100.0;

    const void* observerKey() const { return static_cast<const BaseViewController*>(this); }
    void buildNavigationBar();
    void settleBarPencil();
    void wireBackButton();

    // Whether the screen shows or is coming on screen: what it hears then it follows at once.
    bool showsOrAppears() const;

    ChangeFollower follower_{[this] { return showsOrAppears(); }};
    bool followedAsItAppeared_ = false;
    std::shared_ptr<EmptyTipView> emptyTipView_;
    std::shared_ptr<ui::Button> hiddenKeyboardBtn_;
    std::shared_ptr<ui::ImageView> homeworkMarkImageView_;
};

}  // namespace lumesca
