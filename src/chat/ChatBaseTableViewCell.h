#pragma once

#include <memory>
#include <string>

#include "chat/ChatCellDelegates.h"
#include "foundation/ADTChatMessage.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewCell.h"
#include "widgets/ClassIconImageView.h"

namespace os {
struct Notification;
}

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class TimeHeaderView;

// What every chat bubble row has: the avatar, the sender's name in group chats, the time line above, the
// send-failed icon and the sending spinner, and the shared "复制" menu on a long press. The subclasses add
// the bubble of one kind of content. Cells are reused: each configuration sets what it owns. Main thread only.
class ChatBaseTableViewCell : public ui::TableViewCell, public ClassIconImageViewDelegate {
  public:
    static constexpr double kAvatarSize = 40;
    static constexpr const char* kReceiptNotification = "KEY_RECIPTION_SEND";
    static constexpr const char* kSendFailedMarkName = "重发";

    using ui::TableViewCell::TableViewCell;
    ~ChatBaseTableViewCell() override;
    void init() override;

    virtual void setValueDataWithMsg(const ADTChatMessage& message);
    // The row is being sent again: its spinner shows and its failed icon goes.
    virtual void reSendSucceed();
    // Own messages of every kind show their status the same way (showSendStatus); others show none.
    virtual void setMessageStatus(int status);
    void receiverReciption(const os::Notification& notification);
    void sendFailed();
    void headBeClicked() override;
    virtual void handleLongPress(ui::GestureRecognizer& recognizer);
    bool becomeFirstResponder() override { return true; }

    const ADTChatMessage& m_currentMsg() const { return currentMsg_; }
    int m_stateTimeLab() const { return stateTimeLab_; }
    std::weak_ptr<ChatBaseTableViewCellDelegate> delegate;

    const std::shared_ptr<ClassIconImageView>& m_headView() const { return headView_; }
    const std::shared_ptr<ui::ImageView>& m_sendFailedIcon() const { return sendFailedIcon_; }
    const std::shared_ptr<TimeHeaderView>& m_timeLab() const { return timeLab_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& m_activiView() const { return activiView_; }
    const std::shared_ptr<ui::Label>& m_nameLab() const { return nameLab_; }

  protected:
    ADTChatMessage& currentMessage() { return currentMsg_; }
    bool isOwn() const { return currentMsg_.m_isFromSelf == 1; }
    bool isGroup() const { return currentMsg_.m_chatType == 1; }
    // The top of the bubble: the avatar's top, below the name in a received group message.
    double bubbleTop() const;
    // Own messages: the failed icon beside the bubble's left edge `bubbleLeft` and the sending spinner
    // `spinnerDrop` below the name's bottom, each shown as the row's status says (showSendStatus).
    void placeSendMarks(double bubbleLeft, double spinnerDrop);
    // Own messages, whatever their kind: the spinner while the message is out, the failed icon while no
    // copy of it was acknowledged and none is out, neither once it is sent.
    void showSendStatus(int status);
    void showSpinnerAt(double x, double y);
    void hideSpinner();

  private:
    void menuWillShow();
    void menuWillHide();

    std::shared_ptr<ClassIconImageView> headView_;
    std::shared_ptr<ui::ImageView> sendFailedIcon_;
    std::shared_ptr<TimeHeaderView> timeLab_;
    std::shared_ptr<ui::ActivityIndicatorView> activiView_;
    std::shared_ptr<ui::Label> nameLab_;
    ui::Point spinnerOrigin_;
    int stateTimeLab_ = 0;
    ADTChatMessage currentMsg_;
};

}  // namespace lumesca
