#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "account/AccountScreenEntry.h"
#include "screens/BaseViewController.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class LoginButton;
class LoginTextView;

// Sets a new password for an account proven by an SMS code, in two steps: phone and code, then the new
// password. The result goes back to the login screen through kRegisterSuccessNotification.
class GetPasswordViewController : public BaseViewController, public AccountScreenEntry {
  public:
    static constexpr double kRowHeightRatio = 0.079;

    void viewDidLoad() override;

    bool isSettingNewPwd() const { return isSettingNewPwd_; }
    void setIsSettingNewPwd(bool settingNewPwd);

    const std::string& defaultPhone() const { return defaultPhone_; }
    void setDefaultPhone(const std::string& phone) override { defaultPhone_ = phone; }
    // The verified account's "user_type", which the login screen hands over: the reset is for that account,
    // not for whoever logged in last on the device. Without it the request says what the device knows.
    const std::optional<std::string>& userType() const { return userType_; }
    // An empty type (an account not verified yet) counts as none.
    void setUserType(const std::string& userType) override {
        userType_ = userType.empty() ? std::nullopt : std::optional<std::string>(userType);
    }

    void codeClicked(ui::Control& sender);
    void confirmClicked(ui::Control& sender);
    void checkCode();
    void setNewPassword();
    void resignKeyboard();

    const std::shared_ptr<LoginTextView>& phoneView() const { return phoneView_; }
    const std::shared_ptr<LoginTextView>& codeView() const { return codeView_; }
    const std::shared_ptr<LoginTextView>& passwordView() const { return passwordView_; }
    const std::shared_ptr<LoginButton>& confirmButton() const { return confirmButton_; }

  private:
    void buildRows();
    void passwordAccepted();
    void showTip(const std::string& text);

    bool isSettingNewPwd_ = false;
    std::string defaultPhone_;
    std::optional<std::string> userType_;
    std::shared_ptr<LoginTextView> phoneView_;
    std::shared_ptr<LoginTextView> codeView_;
    std::shared_ptr<LoginTextView> passwordView_;
    std::shared_ptr<LoginButton> confirmButton_;
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca
