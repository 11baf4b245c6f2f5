#pragma once

#include <memory>
#include <string>

#include "chat/ChatCellDelegates.h"
#include "foundation/ADTChatMessage.h"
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
    virtual void reSendSucceed() {}
    virtual void setMessageStatus(int /*status*/) {}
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
    // Own messages: the failed icon beside the bubble's left edge `bubbleLeft`, shown for a failed send.
    void placeFailedIcon(double bubbleLeft);
    // Own messages: the chat kit's result for the row: the spinner stops, a failed send shows the failed icon
    // and a sent one hides it; other states leave the icon as it is.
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
    int stateTimeLab_ = 0;
    ADTChatMessage currentMsg_;
};

}  // namespace lumesca
