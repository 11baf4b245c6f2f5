#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "account/LoggedInContainer.h"
#include "frame/BaseViewController.h"
#include "frame/MainTabBarViewControllerDelegate.h"
#include "frame/sideslipViewDelegate.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "profile/ProfileAvatarChange.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/LeftAlignAlertView.h"

namespace os {
struct Notification;
}

namespace ui {
class ImageView;
}

namespace lumesca {

class CommonAlertView;
class MainTabBarViewController;
class SideslipView;
class XTNavigationController;

// The screen the login pushes after a successful login: the tab root inside its own navigation stack as the
// main view, and behind it the side menu, uncovered when the main view shrinks and moves right. It answers
// the menu's rows and buttons, shows the plan-status notices of the login, uploads a new avatar, and is the
// one place that reacts to an expired session (TOKEN_OUTDATE), to the account being used on another
// device (KEY_RELOGIN_ACCOUNT_USED) and to PoPToLogin by going back to the login screen. Main thread only.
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
    static constexpr int kAvatarSheetTag = ProfileAvatarChange::kSourceSheetTag;
    static constexpr int kMainViewCoverTag = 1122;
    static constexpr double kMenuShownScale = 0.85;
    static constexpr double kMenuShownOffset = 0.6;  // of the screen's width
    static constexpr double kMenuHiddenScale = 0.8;
    static constexpr double kMenuHiddenAlpha = 0.2;
    static constexpr double kShowMenuAfterPopDelay = 0.1;
    static constexpr double kExitAnimationDuration = 0.5;
    static constexpr const char* kHeadImageUrlKey = ProfileAvatarChange::kHeadImageUrlKey;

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
    // Chat logout, the saved login's automatic login off (not for visitors), the badge poll stopped, the
    // session's token forgotten, and back to the login screen.
    void logoutToLoginView();
    static void resetAccountPlist();
    void popToLogin();
    static void exitApplication();
    void forceLogout();
    void forceLogoutForTokenTimeout();

    // ---- Avatar ----
    void alertClickedButtonAtIndex(ui::Alert& sheet, int index) override;
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;

    const std::shared_ptr<MainTabBarViewController>& tabbarControl() const { return tabbarControl_; }
    const std::shared_ptr<XTNavigationController>& mainControl() const { return mainControl_; }
    const std::shared_ptr<SideslipView>& leftView() const { return leftView_; }
    const std::string& m_trackViewURL() const { return trackViewURL_; }
    // The picture uploaded last (scaled when it was large).
    const ui::ImagePtr& userImage() const { return userImage_; }

  private:
    std::shared_ptr<ui::View> mainView() const;
    void buildMenu();
    void pushFromMenu(const std::string& className, bool fromSide);
    void showTip(const std::string& text, int seconds);
    std::shared_ptr<CommonAlertView> showAlert(const std::string& title, const std::string& contents,
                                               const std::string& cancelTitle,
                                               const std::optional<std::string>& buttonTitle, int tag);
    void showLoginEndedAlert(const std::string& title);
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
    std::string trackViewURL_;
    ui::ImagePtr userImage_;
    // Several expired replies end the session at about the same time: one alert is enough.
    std::weak_ptr<CommonAlertView> loginEndedAlert_;
};

}  // namespace lumesca
