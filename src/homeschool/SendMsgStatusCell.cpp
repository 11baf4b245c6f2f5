/*
 * Draws one row of a four-column delivery table, its columns parted by thin vertical lines. `init`
 * creates the views once; after that either `setHeader` or the receiver setter lays them out and
 * refills them on each use. The owner has to set `checknum` before filling a recipient row,
 * because the bottom line is decided at that moment, and `resendMsg` before a tap on the button
 * can have an effect.
 */
#include "homeschool/SendMsgStatusCell.h"

#include <fmt/format.h>

#include "homeschool/DeliveryStateGreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

ui::Color sendMsgStatusGrey() {
    return ui::Color::rgb(208, 208, 208);
}

std::shared_ptr<ui::ImageView> sendMsgStatusRule() {
    auto rule = ui::make<ui::ImageView>();
    rule->setBackgroundColor(sendMsgStatusGrey());
    return rule;
}

std::shared_ptr<ui::Label> sendMsgStatusLabel() {
    auto label = ui::make<ui::Label>();
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::system(15));
    return label;
}

}  // namespace

void SendMsgStatusCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    for (auto* label : {&labIndex, &labSender, &labSendStatu, &labReadStatu}) {
        *label = sendMsgStatusLabel();
        contentView()->addSubview(*label);
    }
    // Lets a long name wrap within its column.
    labSender->setNumberOfLines(0);
    for (auto* rule : {&sep1, &sep2, &sepadd, &sep3, &sep3add}) {
        *rule = sendMsgStatusRule();
        contentView()->addSubview(*rule);
    }
    btnResend = ui::make<ui::Button>();
    btnResend->setTitle(std::string("重发"));
    btnResend->setTitleColor(ui::Color::blue());
    btnResend->titleLabel()->setFont(ui::Font::system(15));
    btnResend->addTarget(selfAs(this), &SendMsgStatusCell::btnReSend, ui::ControlEvent::TouchUpInside);
    // Added last, so the button lies above the SMS label, whose column it shares.
    contentView()->addSubview(btnResend);
}

// The index column is fixed and the other three share the rest. On a screen 390 wide a column is
// (390 - 30) / 3 = 120, so they start at 30, 150 and 270, and the button covers 210 to 270, the
// right half of the SMS column.
void SendMsgStatusCell::layOut(double height) {
    const double column = (ui::Screen::main().width() - kIndexWidth) / 3;
    const double width = ui::Screen::main().width();
    labIndex->setFrame({0, 0, kIndexWidth, height});
    labSender->setFrame({kIndexWidth, 0, column, height});
    labSendStatu->setFrame({kIndexWidth + column, 0, column, height});
    labReadStatu->setFrame({kIndexWidth + 2 * column, 0, column, height});
    sepadd->setFrame({kIndexWidth, 0, 0.5, height});
    sep1->setFrame({kIndexWidth + column, 0, 0.5, height});
    sep2->setFrame({kIndexWidth + 2 * column, 0, 0.5, height});
    sep3->setFrame({0, 0, width, 0.5});
    sep3add->setFrame({0, height - 0.5, width, 0.5});
    btnResend->setFrame({kIndexWidth + 1.5 * column, 0, column / 2, height});
}

void SendMsgStatusCell::setHeader() {
    layOut(40);
    // A cell reused as the header must not keep the recipient of its earlier row.
    strSenderId.clear();
    labIndex->setText("序号");
    labSender->setText("姓名");
    labSendStatu->setText("短信");
    labSendStatu->setTextColor(ui::Color::black());
    labReadStatu->setText("客户端");
    labReadStatu->setTextColor(ui::Color::black());
    btnResend->setHidden(true);
    sep3add->setHidden(true);
}

void SendMsgStatusCell::setReceiver_ReceiverName_SendStatu_ReadStatu_IndexStatu(const std::string& receiverId,
                                                                                const std::string& receiverName,
                                                                                std::int64_t sendStatu,
                                                                                bool readStatu, long index) {
    // A cell that has no height yet is laid out at 44.
    layOut(frame().height() > 0 ? frame().height() : 44);
    strSenderId = receiverId;
    labIndex->setText(fmt::format("{}", index));
    labSender->setText(receiverName);
    const double column = (ui::Screen::main().width() - kIndexWidth) / 3;
    const bool failed = sendStatu != 0 && sendStatu != 1;
    labSendStatu->setTextColor(deliveryStateGreen());
    labSendStatu->setText(sendStatu == 0 ? "发送中" : sendStatu == 1 ? "成功" : "失败");
    ui::Rect state = labSendStatu->frame();
    // A failed SMS gives up the right half of its column to the button; with a column of 120,
    // label and button get 60 each.
    state.size.width = failed ? column / 2 : column;
    labSendStatu->setFrame(state);
    btnResend->setHidden(!failed);
    labReadStatu->setText(readStatu ? "已读" : "未读");
    labReadStatu->setTextColor(readStatu ? ui::Color::red() : ui::Color::black());
    // With `checknum` 5, row 5 alone shows its bottom line; the rows before it are closed by the
    // top line of the next.
    sep3add->setHidden(index != checknum);
}

// Passes on the id stored by the latest fill; without a `resendMsg` the tap is ignored.
void SendMsgStatusCell::btnReSend(ui::Control&) {
    if (resendMsg) {
        resendMsg(strSenderId);
    }
}

}  // namespace lumesca
