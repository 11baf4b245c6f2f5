#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "account/RegisterListModels.h"
#include "screens/BaseViewController.h"

namespace ui {
class Control;
class GestureRecognizer;
class Label;
}  // namespace ui

namespace lumesca {

class LoginButton;
class LoginTextView;

// One code-entry screen with two modes. With a class code the server names the class and the role screen
// follows. In second-parent mode the user types the code that reached the child's other parent by SMS, is
// registered as the child's second parent and sees the result.
class SmsCodeViewController : public BaseViewController {
  public:
    enum CodeClass : std::int64_t { ClassCode = 0, SecondParent = 1 };

    static std::shared_ptr<SmsCodeViewController> initWithClassCode();
    static std::shared_ptr<SmsCodeViewController> initWithVerifySecondParent(RegisterStatusModel statusModel);

    // The other parent's phone as the help text shows it: the four characters after the first three become
    // "****". A shorter number loses what it has of those four; one of three characters or fewer shows as
    // it is.
    static std::string maskedPhone(std::string_view phone);

    explicit SmsCodeViewController(CodeClass codeClass = ClassCode, RegisterStatusModel statusModel = {});

    void viewDidLoad() override;
    void backBtnClicked() override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    void confirmClicked(ui::Control& sender);
    void verifyClassCode();
    void verifySecondParentCode();
    void registerSecondParent();
    void touchesBegan_withEvent(ui::Control& sender);

    CodeClass codeClass() const { return codeClass_; }
    const RegisterStatusModel& statusModel() const { return statusModel_; }

    const std::shared_ptr<LoginTextView>& codeView();
    const std::shared_ptr<LoginButton>& confirmButton();
    const std::shared_ptr<ui::Label>& errorLabel();
    const std::shared_ptr<ui::Label>& tipTitleLabel();
    const std::shared_ptr<ui::Label>& tipDescLabel();

  private:
    void classCodeReply(const nlohmann::json& reply);
    void secondParentCodeReply(const nlohmann::json& reply);
    void secondParentRegistrationReply(const nlohmann::json& reply);
    void networkFailed();
    void showTip(const std::string& text);
    // The code as typed, or none (after the empty-code tip) when nothing was typed.
    std::optional<std::string> typedCode();
    bool isClassCodeMode() const { return codeClass_ == ClassCode; }

    CodeClass codeClass_;
    RegisterStatusModel statusModel_;
    std::string sentClassCode_;
    std::shared_ptr<LoginTextView> codeView_;
    std::shared_ptr<LoginButton> confirmButton_;
    std::shared_ptr<ui::Label> errorLabel_;
    std::shared_ptr<ui::Label> tipTitleLabel_;
    std::shared_ptr<ui::Label> tipDescLabel_;
};

}  // namespace lumesca
