#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "account/LoggedInContainer.h"
#include "foundation/AccountScope.h"
#include "frame/MainTabBarViewControllerDelegate.h"
#include "frame/sideslipViewDelegate.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "profile/ProfileScreenEntry.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/LeftAlignAlertView.h"

namespace os {
struct Notification;
}

namespace ui {
class GestureRecognizer;
class ImageView;
class PanGestureRecognizer;
class TapGestureRecognizer;
}  // namespace ui

namespace lumesca {

class CommonAlertView;
class MainTabBarViewController;
class SideslipView;
class XTNavigationController;

// The screen the login pushes after a successful login: the tab root inside its own navigation stack as the
// main view, and behind it the side menu, uncovered when the main view shrinks and moves right. It answers
// the menu's rows and buttons, shows the plan-status notices of the login, uploads a new avatar, and is the
// one place that reacts to an expired session (TOKEN_OUTDATE), to the account being used on another
// device (KEY_RELOGIN_ACCOUNT_USED) and to PoPToLogin by going back to the login screen.
//
// While the menu is shown, the main view also follows a finger dragged across it (settling on the shown or
// the hidden menu when the finger lifts) and a tap on it hides the menu. Its pan and tap are off while the
// menu is hidden: the menu opens only from the screens it opened itself. Main thread only.
class SideslipViewController : public BaseViewController,
                               public LoggedInContainer,
                               public sideslipViewDelegate,
                               public LeftAlignAlertViewDelegate,
                               public MainTabBarViewControllerDelegate,
                               public CommonAlertViewDelegate,
                               public ui::AlertDelegate,
                               public sdk::ImagePickerControllerDelegate {
  public:
    static constexpr int kLoginEndedAlertTag = 1000;
    static constexpr int kExitAlertTag = 1004;
    static constexpr int kSwitchAccountAlertTag = 3000;
    static constexpr int kForcedUpdateAlertTag = 20001;
    static constexpr int kOptionalUpdateAlertTag = 20002;
    static constexpr int kOrderPlanAlertTag = 20003;
    static constexpr int kAvatarSheetTag = ProfileScreenEntry::kAvatarSourceSheetTag;
    static constexpr int kMainViewCoverTag = 1122;
    static constexpr double kMenuShownScale = 0.85;
    static constexpr double kMenuShownOffset = 0.6;  // of the screen's width
    static constexpr double kMenuHiddenScale = 0.8;
    static constexpr double kMenuHiddenAlpha = 0.2;
    static constexpr double kMenuAnimationDuration = 0.3;
    static constexpr double kShowMenuAfterPopDelay = 0.1;
    static constexpr double kExitAnimationDuration = 0.5;
    // The main view's scale and its centre's distance left of the screen when the right side is shown.
    static constexpr double kRightSideScale = 0.8;
    static constexpr double kRightSideCenterX = -60;
    static constexpr const char* kHeadImageUrlKey = ProfileScreenEntry::kHeadImageUrlKey;

    ~SideslipViewController() override;

    // ---- Made by the login screen ----
    // Builds the container around the tab root.
    void setMainViewController(std::shared_ptr<ui::ViewController> main) override;
    // Shows the plan-status notices of this login; keeps nothing.
    void setLoginManager(std::shared_ptr<LoginManager> manager) override;

    void viewDidLoad() override;

    // ---- The menu ----
    void showLeftView();
    void showMainView();
    void onShowLeftView() override;
    void onShowSliderView() override { onShowLeftView(); }
    // Pops the top screen of the root stack and shows the menu a moment later.
    void onBackAnaShowSliderView() override;
    void onResetY() override;
    bool isMenuShown() const;
    void sidesLipshowLeftView() { showLeftView(); }
    // Shrinks the main view and moves it left, as if a menu on the right were shown.
    void showRighView();

    // ---- Dragging and tapping the main view ----
    // The main view follows the finger between the hidden and the shown menu, the menu fading and growing
    // as it is uncovered; when the finger lifts, the menu is shown if the main view's left edge is past the
    // middle of the screen, else hidden.
    void handlePan(ui::GestureRecognizer& recognizer);
    // Moves the main view by the finger's move since its last report (`x` is where the finger is now),
    // within the hidden and shown positions, scaled to match.
    void sideShowWithX_startPt_showSide(double x, double startX, bool showSide);
    // A drag does not start leftwards, or without moving, while the main view is in place.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    // A tap on the main view while the menu is shown puts the main view back in place.
    void handeTap(ui::GestureRecognizer& recognizer);
    const std::shared_ptr<ui::PanGestureRecognizer>& pan() const { return pan_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& sideslipTapGes() const { return sideslipTapGes_; }

    void sideslipViewTableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                       const ui::IndexPath& indexPath) override;
    void settingBtnActionDelegate(ui::Button* button) override;
    void sideslipViewImageExViewDidOkDelegate(const std::shared_ptr<ui::Object>& object) override;
    void onLogoutBtnClicked() override { logoutBtnClicked(); }
    void changeImageBtnActionSideslipViewDelegate(ui::Control& button) override;
    void pushToExp(const std::shared_ptr<ExpWebViewDeleagte>& expDelegate) override;
    void pushToSignInUrl_name(const std::string& url, const std::string& name) override;

    void logoutBtnClicked();
    void showExitTip();
    void checkVersionUpdate();

    // ---- Alerts and leaving ----
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    // Leaves the account by the one road back to the login screen (AccountScope::leaveToLogin): 帐号切换.
    void logoutToLoginView();
    // "PoPToLogin": the same road, keeping the automatic login as it is.
    void popToLogin();
    // 帐号切换's step on the saved login, automatic login turned off: the road of logoutToLoginView takes it
    // for anyone but a visitor (AccountScope::turnOffSavedAutoLogin).
    static void resetAccountPlist();
    static void exitApplication();
    void forceLogout();
    void forceLogoutForTokenTimeout();

    // ---- Avatar ----
    void alertClickedButtonAtIndex(ui::Alert& sheet, int index) override;
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;
    // The upload of `userImage`: the user's details fetched, then sent back with it (parseReturnData's work,
    // done whether or not the menu still shows when the details come).
    void saveDetail();
    // A good reply of the user's details sent back with `userImage`.
    void parseReturnData(const nlohmann::json& reply);

    const std::shared_ptr<MainTabBarViewController>& tabbarControl() const { return tabbarControl_; }
    const std::shared_ptr<XTNavigationController>& mainControl() const { return mainControl_; }
    const std::shared_ptr<SideslipView>& leftView() const { return leftView_; }
    const std::string& m_trackViewURL() const { return trackViewURL_; }
    // The picture uploaded last (scaled when it was large).
    const ui::ImagePtr& userImage() const { return userImage_; }

  private:
    std::shared_ptr<ui::View> mainView() const;
    void buildMenu();
    void attachMainViewGestures();
    // The main view's pan and tap work only while the menu is shown.
    void setMainViewGesturesEnabled(bool enabled);
    void removeMainViewCover();
    void pushFromMenu(const std::string& className, bool fromSide);
    void showTip(const std::string& text, int seconds);
    std::shared_ptr<CommonAlertView> makeAlert(const std::string& title, const std::string& contents,
                                               const std::string& cancelTitle,
                                               const std::optional<std::string>& buttonTitle, int tag);
    std::shared_ptr<CommonAlertView> showAlert(const std::string& title, const std::string& contents,
                                               const std::string& cancelTitle,
                                               const std::optional<std::string>& buttonTitle, int tag);
    void showLoginEndedAlert(const std::string& title, AccountScope::Road road);
    void checkPhoneForOrdering();

    void updateUseName(const os::Notification& notification);
    void updateUserImageMethod();
    void LatticeChanged();


    std::shared_ptr<MainTabBarViewController> tabbarControl_;
    std::shared_ptr<ui::ViewController> mainViewController_;
    std::shared_ptr<XTNavigationController> mainControl_;
    std::shared_ptr<SideslipView> leftView_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    double speedf_ = 0.5;
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::TapGestureRecognizer> sideslipTapGes_;
    // The drag under way. Positions are horizontal, in the container's (full-screen) view.
    struct Drag {
        enum class Direction { None, Right, Left };
        Direction direction = Direction::None;
        double fingerDownX = 0;  // where the finger came down
        double startX = 0;       // where the finger last turned
        double lastLocalX = 0;   // where the finger was at its last report
        double scalef = 0;
        double viewScale = 1.0;
        double lastScale = 1.0;
        double lastOffsetX = 0;
    };
    Drag drag_;
    std::string trackViewURL_;
    ui::ImagePtr userImage_;
    // Several expired replies end the session at about the same time: one alert is enough.
    std::weak_ptr<CommonAlertView> loginEndedAlert_;
    // Which end of the session the alert above says.
    AccountScope::Road loginEndedRoad_ = AccountScope::Road::Expiry;
};

}  // namespace lumesca
