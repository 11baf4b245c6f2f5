#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/BaseViewController.h"

namespace ui {
class Button;
class Control;
class Label;
class TextField;
class View;
}  // namespace ui

namespace lumesca {

// "绑定手机号码": binds a mobile number to a user who has none. The user asks for an SMS code, types it, and
// once the server accepts the pair the number goes back to the opener through editPhoneBlock and the screen
// closes. Nothing is stored here. Main thread only.
class EditPhoneViewController : public BaseViewController {
  public:
    static constexpr const char* kTitle = "绑定手机号码";
    static constexpr const char* kPhonePattern = "^1[0-9]{10}$";
    static constexpr const char* kSmsType = "2";
    static constexpr std::size_t kCodeLength = 6;

    using EditPhoneBlock = std::function<void(const std::string& phone)>;

    void viewDidLoad() override;

    void setEditPhoneBlock(EditPhoneBlock block) { editPhoneBlock_ = std::move(block); }
    void codeCliced(ui::Control& sender);
    void confirmClicked(ui::Control& sender);

    const std::shared_ptr<ui::TextField>& phoneTextField() const { return phoneTextField_; }
    const std::shared_ptr<ui::TextField>& codeTextField() const { return codeTextField_; }
    const std::shared_ptr<ui::Button>& codeButton() const { return codeButton_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }

  private:
    std::shared_ptr<ui::View> makeRow(double top, const std::string& label, std::shared_ptr<ui::TextField>& field,
                                      const std::string& placeholder, double fieldWidth);
    bool phoneIsValid() const;
    void showTip(const std::string& text);

    EditPhoneBlock editPhoneBlock_;
    std::shared_ptr<ui::View> phoneView_;
    std::shared_ptr<ui::View> codeView_;
    std::shared_ptr<ui::TextField> phoneTextField_;
    std::shared_ptr<ui::TextField> codeTextField_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca
