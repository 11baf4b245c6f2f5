#pragma once

#include <memory>

#include "screens/BaseViewController.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class LoginButton;

// The end of joining a class: joined at once, or submitted for review, with the account to log in with.
// "立即登录" is the only way on: the back button is gone and the swipe back is refused.
class JoinSuccessViewController : public BaseViewController {
  public:
    static std::shared_ptr<JoinSuccessViewController> initWithIsPassAudit(bool isPassAudit);

    explicit JoinSuccessViewController(bool isPassAudit = true);

    void viewDidLoad() override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    void confirmClicked(ui::Control& sender);

    bool isPassAudit() const { return isPassAudit_; }

    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& detailLabel();
    const std::shared_ptr<ui::Label>& accountLabel();
    const std::shared_ptr<ui::View>& whiteView();
    const std::shared_ptr<LoginButton>& confirmButton();

  private:
    bool isPassAudit_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::Label> accountLabel_;
    std::shared_ptr<ui::View> whiteView_;
    std::shared_ptr<LoginButton> confirmButton_;
};

}  // namespace lumesca
