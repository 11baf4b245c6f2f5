#include "chat/ChatAudioTableViewCell.h"

#include <fmt/format.h>

#include "media/AudioButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

ChatAudioTableViewCell::~ChatAudioTableViewCell() {
    if (audioBtn_) {
        audioBtn_->releaseTimer();
    }
}

void ChatAudioTableViewCell::init() {
    ChatBaseTableViewCell::init();
    bubble_ = ui::make<ui::ImageView>();
    bubble_->setUserInteractionEnabled(true);
    contentView()->addSubview(bubble_);
    audioBtn_ = AudioButton::initWithFrame({});
    audioBtn_->setBackgroundColor(ui::Color::clear());
    audioBtn_->setDelegate(std::static_pointer_cast<ui::Object>(selfAs(this)));
    bubble_->addSubview(audioBtn_);
    durationLab_ = ui::make<ui::Label>();
    durationLab_->setFont(ui::Font::boldSystem(12));
    durationLab_->setTextColor(ui::Color::black());
    durationLab_->setBackgroundColor(ui::Color::clear());
    addSubview(durationLab_);
}

void ChatAudioTableViewCell::setValueDataWithMsg(const ADTChatMessage& message) {
    ChatBaseTableViewCell::setValueDataWithMsg(message);
    const double width = ui::Screen::main().width();
    const double top = bubbleTop();
    const std::string seconds = fmt::format("{}\"", message.m_duration);
    if (isOwn()) {
        bubble_->setFrame({width - 130, top, 80, 40});
        // A note on its way says so, as every kind does: where a text's spinner is, clear of the length below.
        placeSendMarks(bubble_->frame().minX(), 5);
        durationLab_->setTextAlignment(ui::TextAlignment::Right);
        durationLab_->setFrame({bubble_->frame().minX() - 42, bubble_->frame().maxY() - 15, 40, 20});
        durationLab_->setText(seconds);
    } else {
        bubble_->setFrame({60, top, 80, 40});
        m_sendFailedIcon()->setHidden(true);
        hideSpinner();
        durationLab_->setTextAlignment(ui::TextAlignment::Left);
        durationLab_->setFrame({bubble_->frame().maxX() + 3, bubble_->frame().maxY() - 15, 40, 20});
        // A reused cell must not show the previous note's length.
        durationLab_->setText(message.m_duration >= 1 ? seconds : std::string());
    }
    audioBtn_->setDirection_withFrame_WithFilePath(isOwn(), bubble_->bounds(), message.m_strMediaPath);
    // Named for what it is, a note and its length, apart from the input bar's "语音", which records one.
    audioBtn_->setAccessibilityLabel(message.m_duration >= 1 ? fmt::format("语音消息 {}秒", message.m_duration)
                                                             : std::string("语音消息"));
}

void ChatAudioTableViewCell::AudioButtonLongPressed() {
    if (const auto listener = m_delegate.lock()) {
        listener->ChatAudioTableViewCellLongPressed(*this);
    }
}

}  // namespace lumesca
