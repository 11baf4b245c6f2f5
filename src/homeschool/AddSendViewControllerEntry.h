#pragma once

#include <memory>

namespace ui {
class Control;
}

namespace lumesca {

// Hears which message the teacher chose in the send menu ("AddSendViewController"); the menu closes itself
// right after. Every choice is optional: the defaults do nothing.
class AddSendViewControllerDelegate {
  public:
    virtual ~AddSendViewControllerDelegate() = default;
    virtual void sendHomeworkBtnActionDelegate(ui::Control* /*sender*/) {}
    virtual void sendNotificationBtnActionDelegate(ui::Control* /*sender*/) {}
    virtual void sendCommentBtnActionDelegate(ui::Control* /*sender*/) {}
    virtual void sendOfficeMessageBtnActionDelegate(ui::Control* /*sender*/) {}
    virtual void manageModelBtnActionDelegate(ui::Control* /*sender*/) {}
};

// What other subsystems hand to the send menu they make by class name ("AddSendViewController").
class AddSendViewControllerEntry {
  public:
    virtual ~AddSendViewControllerEntry() = default;
    virtual void setDelegate(std::weak_ptr<AddSendViewControllerDelegate> /*delegate*/) {}
    // Hides the office-SMS and template-management choices.
    virtual void hideButtons() {}
};

}  // namespace lumesca
