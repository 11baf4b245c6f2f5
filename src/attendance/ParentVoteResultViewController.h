#pragma once

#include <memory>

#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace lumesca {

// "消息": thanks the parent for the vote. Both "返回" and the back button return to the message the vote
// came from: the first parent-side message detail counting from the stack's root, which loads the message
// again as it reappears. With no such screen in the stack they do nothing. Main thread only.
class ParentVoteResultViewController : public SpeRefreshAndLoadViewController {
  public:
    static constexpr const char* kTitle = "消息";
    static constexpr const char* kThanksText = "谢谢参与投票";
    // Reached by its class name only: its screen belongs to the home-school messages.
    static constexpr const char* kMessageDetailClassName = "PNotificationDetailViewController";

    ParentVoteResultViewController();

    void viewDidLoad() override;
    void backBtnClicked() override;
    void thankBackBtnAction(ui::Control& sender);

    std::shared_ptr<ui::Label> thanksLabel;
    std::shared_ptr<ui::Button> thankBackBtn;

  private:
    void returnToMessageDetail();
};

}  // namespace lumesca
