/*
 * Shows a text message as a bubble with a rich-text label inside. init() builds the views once,
 * and setValueDataWithMsg() refills and resizes them for each message, so whatever one message
 * sets has to be reset for the next. Long presses arrive from a gesture recognizer or from the
 * label, and both end in tellLongPressed().
 */
#include "chat/ChatTextTableViewCell.h"

#include "chat/ChatBubbleText.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kChatBubbleTextInset = 5;

}  // namespace

// The label can be held elsewhere and outlive the cell, so its link back is cut here. The label is
// null if init() never ran.
ChatTextTableViewCell::~ChatTextTableViewCell() {
    if (content_) {
        content_->setDelegage({});
    }
}

void ChatTextTableViewCell::init() {
    ChatBaseTableViewCell::init();
    bubble_ = ui::make<ui::ImageView>();
    bubble_->setUserInteractionEnabled(true);
    contentView()->addSubview(bubble_);
    content_ = ui::make<TQRichTextView>();
    content_->setFont(ui::Font::system(14));
    content_->setBackgroundColor(ui::Color::clear());
    content_->setLineSpacing(0);
    content_->setDelegage(std::dynamic_pointer_cast<TQRichTextViewDelegate>(selfAs(this)));
    bubble_->addSubview(content_);
}

void ChatTextTableViewCell::setValueDataWithMsg(const ADTChatMessage& message) {
    // Clears the previous message's text before the base class configures the reused cell.
    content_->setText("");
    ChatBaseTableViewCell::setValueDataWithMsg(message);
    content_->setText(message.m_strShiftedMsg);
    // Measured from the label after its text is set, so the bubble fits what is really drawn.
    const ui::Size size = chatBubbleTextSize(content_->text());
    const double width = ui::Screen::main().width();
    const double top = bubbleTop();
    // A received bubble's tail is on its left: its text starts as far past the tail as an own bubble's
    // starts from its edge, and the bubble is as wide as an own one.
    const double textLeft = isOwn() ? kChatBubbleTextInset : kChatBubbleTailWidth + kChatBubbleTextInset;
    content_->setFrame({textLeft, kChatBubbleTextInset, size.width + 5, size.height});
    bubble_->setImage(chatBubbleImage(isOwn()));
    if (isOwn()) {
        // On a 375-point screen a text of 100 by 17 puts the bubble at 205, 118 wide, leaving 52
        // points at the right. Its height of 27 is the text plus an inset of 5 above and below.
        bubble_->setFrame({width - size.width - 70, top, size.width + 18, size.height + 10});
        placeSendMarks(bubble_->frame().minX(), 5);
    } else {
        bubble_->setFrame({60, top, size.width + 18, size.height + 10});
        m_sendFailedIcon()->setHidden(true);
        hideSpinner();
    }
}

void ChatTextTableViewCell::handleLongPress(ui::GestureRecognizer& recognizer) {
    // A recognizer reports a long press in several states as it goes on; reacting to the first
    // alone tells the listener once per press.
    if (recognizer.state() == ui::GestureState::Began) {
        tellLongPressed();
    }
}

void ChatTextTableViewCell::richTextViewLongPressed(TQRichTextView&) { tellLongPressed(); }

void ChatTextTableViewCell::tellLongPressed() {
    // The listener is held weakly, so a press after it is gone does nothing.
    if (const auto listener = m_delegate.lock()) {
        listener->ChatTextTableViewCellLongPressed(*this);
    }
}

}  // namespace lumesca
