/*
 * Shows the message text in a bubble sized to fit it, and passes a tap on the bubble to the
 * delegate with the message's id. The base cell lays out the head and the name first; the bubble
 * is then placed from bubbleTop().
 */
#include "chat/ChatAnswerAtTableViewCell.h"

#include "chat/ChatBubbleText.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

void ChatAnswerAtTableViewCell::init() {
    ChatBaseTableViewCell::init();
    bubble_ = ui::make<ui::ImageView>();
    bubble_->setUserInteractionEnabled(true);
    // The cell owns the bubble and the bubble its recognizer, so a strong reference here would
    // keep the cell alive in a circle.
    std::weak_ptr<ChatAnswerAtTableViewCell> weak = selfAs(this);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(this, [weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) {
            self->handleSingleTap();
        }
    });
    bubble_->addGestureRecognizer(tap);
    contentView()->addSubview(bubble_);
    content_ = ui::make<ui::Label>();
    content_->setFont(ui::Font::system(14));
    content_->setBackgroundColor(ui::Color::clear());
    bubble_->addSubview(content_);
}

void ChatAnswerAtTableViewCell::setValueDataWithMsg(const ADTChatMessage& message) {
    content_->setText("");
    // The base call comes before the layout below because bubbleTop() reads the frames it sets.
    ChatBaseTableViewCell::setValueDataWithMsg(message);
    content_->setText(message.m_strMessageBody);
    const ui::Size size = chatBubbleTextSize(content_->text());
    const double width = ui::Screen::main().width();
    // Relative to the bubble: 15 points above the text, and the 30 added to the bubble's height
    // leaves 15 below.
    content_->setFrame({8, 15, size.width, size.height});
    bubble_->setImage(chatBubbleImage(isOwn()));
    if (isOwn()) {
        // The right edge falls 52 points from the screen's, 7 short of the head: on a 375-point
        // screen a text 100 wide gives a bubble from 205 to 323, with the head at 330.
        bubble_->setFrame({width - size.width - 70, bubbleTop(), size.width + 18, size.height + 30});
    } else {
        bubble_->setFrame({60, bubbleTop(), size.width + 10, size.height + 30});
    }
    // The base call leaves the mark as it was, so a reused cell could still show it.
    m_sendFailedIcon()->setHidden(true);
}

void ChatAnswerAtTableViewCell::handleSingleTap() {
    if (const auto listener = m_Delegate.lock()) {
        listener->onSeeInfo(m_currentMsg().m_msgid);
    }
}

}  // namespace lumesca
