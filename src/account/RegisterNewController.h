#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "account/AccountScreenEntry.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Control;
}

namespace lumesca {

class LoginButton;
class LoginTextView;

// Registers a new account with a mobile number, an SMS code and a password, then offers to order the plan:
// declining returns to the login screen with the new account, accepting starts the self-service opening
// billed to the number just registered.
class RegisterNewController : public BaseViewController,
                              public CommonAlertViewDelegate,
                              public AccountScreenEntry {
  public:
    static constexpr double kRowHeightRatio = 0.079;

    void viewDidLoad() override;

    const std::string& phoneNum() const { return phoneNum_; }
    void setPhoneNum(const std::string& phoneNum) override { phoneNum_ = phoneNum; }

    void codeClicked(ui::Control& sender);
    void registerClicked(ui::Control& sender);
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    void resignKeyboard();

    const std::shared_ptr<LoginTextView>& phoneView() const { return phoneView_; }
    const std::shared_ptr<LoginTextView>& codeView() const { return codeView_; }
    const std::shared_ptr<LoginTextView>& passwordView() const { return passwordView_; }
    const std::shared_ptr<LoginButton>& registerButton() const { return registerButton_; }

  private:
    // What a registration request asked for: the number, and the password as typed.
    struct RegistrationAsked {
        std::string phone;
        std::string password;
    };

    void buildRows();
    void registered(const nlohmann::json& reply, const RegistrationAsked& asked);
    // The repeat of a registration whose answer was lost is refused: the number is registered already, with
    // `password`, the one asked for then.
    void registeredUnanswered(const std::string& phone, const std::string& password);
    void orderNow();
    void showTip(const std::string& text, int seconds = 1);

    std::string phoneNum_;
    std::shared_ptr<LoginTextView> phoneView_;
    std::shared_ptr<LoginTextView> codeView_;
    std::shared_ptr<LoginTextView> passwordView_;
    std::shared_ptr<LoginButton> registerButton_;
};

}  // namespace lumesca
