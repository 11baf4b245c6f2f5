#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "account/AutoLoginModel.h"
#include "account/HistoryUserView.h"
#include "foundation/AccountLeftovers.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace lumesca {

class ClassIconImageView;
class LoginButton;
class LoginManager;
class LaunchImageView;
class LoginTextView;

// The root of the outer navigation stack and the screen every logout returns to: the account is checked
// with "verifyAccount", then logged in by password or SMS code; a saved auto-login logs in by itself.
// Registered by name.
//
// The password row may hold a stored digest (a saved account's, or the auto-login record's): such a row is
// marked, its text is sent as it is, and any edit of the row or of the account drops the mark, so what the
// user types is always hashed.
//
// The screen stays under the logged-in container and is what every logout returns to: it keeps the number,
// but the password and code of the user who logged in through it are emptied when that user leaves.
//
// It is the one login screen of the window, made by the launch at the root of the window's stack: every way
// back to a login screen returns to this one (AccountScope::leaveToLogin), so it alone hears what a
// registration or a new password hands over. Whenever it shows, it offers the accounts saved on the phone,
// whoever saved them.
class LoginNewController : public BaseViewController,
                           public CommonAlertViewDelegate,
                           public HistoryUserViewDelegate {
  public:
    static constexpr int kRoleAlertTag = 301;
    static constexpr int kNotUserAlertTag = 302;
    static constexpr int kSetPasswordAlertTag = 303;
    static constexpr const char* kDefaultAvatar = "headPic.jpg";
    // Only a screen this short moves the form up, by this much, while the keyboard shows.
    static constexpr double kShortScreenHeight = 480;
    static constexpr double kKeyboardShift = 100;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool isAccountVerified() const { return isAccountVerified_; }
    void setIsAccountVerified(bool verified);
    bool isPasswordType() const { return isPasswordType_; }
    // Whether the password row holds a stored digest, to be sent without hashing.
    bool passwordHoldsStoredDigest() const { return passwordHoldsStoredDigest_; }

    const std::shared_ptr<ui::View>& iconCircleView() const { return iconCircleView_; }
    const std::shared_ptr<ClassIconImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<LoginTextView>& accountView() const { return accountView_; }
    const std::shared_ptr<LoginTextView>& passwordView() const { return passwordView_; }
    const std::shared_ptr<LoginTextView>& codeView() const { return codeView_; }
    const std::shared_ptr<LoginButton>& confrimButton() const { return confrimButton_; }
    const std::shared_ptr<ui::Button>& changeTypeButton() const { return changeTypeButton_; }
    const std::shared_ptr<ui::Button>& getPasswordbutton() const { return getPasswordbutton_; }
    const std::shared_ptr<LoginManager>& loginManager() const { return loginManager_; }
    // The splash, while it shows.
    const std::shared_ptr<LaunchImageView>& launchImageView() const { return launchImageView_; }

    void confrimClicked();
    void codeClicked();
    void changeTypeClicked();
    void getPasswordClicked();
    void registerClicked();
    void accountChanged();
    void historyListClicked();
    void pushToRegister(const std::optional<std::string>& phoneNum);
    void resignKeyboard();

    void alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) override;
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    void onSelectContactWith_withPwd_withUrl(const std::string& userName, const std::string& password,
                                             const std::string& headUrl) override;
    void onDeleteContact(const std::string& userName) override;
    void onRemoveSelf() override;

    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHide(const os::Notification& notification) override;

  private:
    void setUI();
    void makeAvatar(double top);
    void showAvatar(const std::string& url);
    // The saved-account drop-down shows exactly while accounts are saved on the phone.
    void offerSavedAccounts();
    void passwordEdited();
    // Puts the form's top at `top` (the keyboard shift of short screens).
    void moveForm(double top);
    void layoutRows();
    void addNotification();
    void registerSuccessNotification();
    void autoLogin();
    void startVerifyAccount();
    void verifyAccepted(const nlohmann::json& reply);
    void startLogin();
    void loginSucceeded(const std::shared_ptr<LoginManager>& transaction);
    // Ends an automatic attempt: the saved record is no longer being used, and the screen takes input.
    void abandonAutoLogin();
    void showTip(const std::string& text);
    void showLaunchImage();
    // Tells the splash that the automatic login is over.
    void removeLaunchImage();
    // No spinner under the splash.
    void showLoginWaitingView();
    void showConfirmAlert(int tag, const std::string& message);
    // The rows that logged the user in are emptied once that user leaves, so that "登录" cannot log back in.
    void forgetSecretsOfUserWhoLeft();

    bool isAccountVerified_ = false;
    bool isPasswordType_ = true;
    bool passwordHoldsStoredDigest_ = false;
    double rowHeight_ = 0;
    double buttonHeight_ = 0;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<LoginTextView> accountView_;
    std::shared_ptr<LoginTextView> passwordView_;
    std::shared_ptr<LoginTextView> codeView_;
    std::shared_ptr<LoginButton> confrimButton_;
    std::shared_ptr<ui::Button> changeTypeButton_;
    std::shared_ptr<ui::Button> getPasswordbutton_;
    std::shared_ptr<ui::Button> registerButton_;
    std::shared_ptr<ui::View> iconCircleView_;
    std::shared_ptr<ClassIconImageView> iconView_;
    std::shared_ptr<LoginManager> loginManager_;
    std::shared_ptr<LaunchImageView> launchImageView_;
    // The saved auto-login record being used, while an automatic login runs.
    std::optional<AutoLoginModel> autoModel_;
    // Whether the password and code rows hold what logged in the user logged in now.
    bool rowsBelongToLoggedInUser_ = false;
    AccountLeftovers::Registration secretsLeftover_;
};

}  // namespace lumesca
