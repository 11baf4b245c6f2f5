#pragma once

#include <memory>

#include "screens/BaseViewController.h"

namespace ui {
class Control;
class GestureRecognizer;
class TextField;
}  // namespace ui

namespace lumesca {

// A phone-number settings form kept for its layout: no screen opens it and its buttons do nothing yet.
class TelSetViewController : public BaseViewController {
  public:
    static constexpr double kBandHeight = 50;

    void viewDidLoad() override;

    void getCodeBtnClicked(ui::Control& sender);
    void confirmBtnClicked(ui::Control& sender);
    void resign();

    const std::shared_ptr<ui::TextField>& phoneInput() const { return m_nameInput; }
    const std::shared_ptr<ui::TextField>& codeInput() const { return m_pwdInput; }
    const std::shared_ptr<ui::TextField>& passwordInput() const { return m_input3; }

  private:
    void backgroundTapped(ui::GestureRecognizer& recognizer);
    std::shared_ptr<ui::TextField> addTelBand(int index, const char* iconName, const char* placeholder);

    std::shared_ptr<ui::TextField> m_nameInput;
    std::shared_ptr<ui::TextField> m_pwdInput;
    std::shared_ptr<ui::TextField> m_input3;
};

}  // namespace lumesca
