#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// One row of the delivery list: the number, the recipient's name, the SMS state and whether the client app
// shows the message read; a failed SMS offers "重发". Row 0 is the header. A reused row is filled anew:
// its resend button and bottom line show only where they belong. Main thread only.
class SendMsgStatusCell : public ui::TableViewCell {
  public:
    static constexpr double kIndexWidth = 30;

    using ui::TableViewCell::TableViewCell;

    void init() override;
    void setHeader();
    // `sendStatu`: 0 sending, 1 delivered, any other value failed. `index` counts from 1.
    void setReceiver_ReceiverName_SendStatu_ReadStatu_IndexStatu(const std::string& receiverId,
                                                                 const std::string& receiverName,
                                                                 std::int64_t sendStatu, bool readStatu,
                                                                 long index);
    // "重发": calls resendMsg with the row's recipient.
    void btnReSend(ui::Control& sender);

    std::shared_ptr<ui::Label> labIndex;
    std::shared_ptr<ui::Label> labSender;
    std::shared_ptr<ui::Label> labSendStatu;
    std::shared_ptr<ui::Button> btnResend;
    std::shared_ptr<ui::Label> labReadStatu;
    std::shared_ptr<ui::ImageView> sep1;
    std::shared_ptr<ui::ImageView> sep2;
    std::shared_ptr<ui::ImageView> sepadd;
    std::shared_ptr<ui::ImageView> sep3;
    std::shared_ptr<ui::ImageView> sep3add;
    std::string strSenderId;
    // The number of recipient rows: the last one closes the list with a bottom line.
    long checknum = 0;
    std::function<void(const std::string& receiverId)> resendMsg;

  private:
    void layOut(double height);
};

}  // namespace lumesca
