#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace lumesca {

// Changes the logged-in user's password: the old one, the new one twice. Opened by class name from the
// side menu and the "my" tab. A change the server accepts replaces the stored digest everywhere a later
// login reads it, so the saved account and auto-login go on working with the new password.
class ChangePwdViewController : public BaseViewController, public ui::TextFieldDelegate {
  public:
    static constexpr int kOldPasswordTag = 201;
    static constexpr int kNewPasswordTag = 202;
    static constexpr int kConfirmPasswordTag = 203;
    static constexpr double kBandHeight = 50;

    void viewDidLoad() override;

    void loginBtnClicked(ui::Control& sender);
    void textFieldDidBeginEditing(ui::TextField& textField) override;

    const std::shared_ptr<ui::TextField>& oldPasswordInput() const { return m_nameInput; }
    const std::shared_ptr<ui::TextField>& newPasswordInput() const { return m_pwdInput; }
    const std::shared_ptr<ui::TextField>& confirmPasswordInput() const { return m_confirmPwdInput; }
    const std::shared_ptr<ui::ImageView>& iconOfField(int tag) const;

  private:
    // Builds one band below the bar: its icon, its secure field and the line under it.
    std::shared_ptr<ui::TextField> addBand(int index, int tag, const std::string& placeholder);
    void requestChange(const std::string& oldPassword, const std::string& newPassword);
    void changeAccepted();

    std::shared_ptr<ui::TextField> m_nameInput;
    std::shared_ptr<ui::TextField> m_pwdInput;
    std::shared_ptr<ui::TextField> m_confirmPwdInput;
    std::shared_ptr<ui::ImageView> accountIcon;
    std::shared_ptr<ui::ImageView> pwdIcon;
    std::shared_ptr<ui::ImageView> icon3;
};

}  // namespace lumesca
