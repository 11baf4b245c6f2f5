#include "chat/InputAndUploadView.h"

#include <algorithm>
#include <utility>

#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Log.h"
#include "foundation/StringCleaning.h"
#include "foundation/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/ChatBgScrollerView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr double kInputBarButtonSize = 30;
// Typed length (text and emoji codes) after which the text view scrolls inside the scroller.
constexpr std::int64_t kInputBarGrowthLength = 17;

ui::Color inputBarGrey(double level) { return ui::Color::rgb(level, level, level); }

// The toggle is named for the input a tap on it brings: in voice mode, the keyboard.
const char* inputBarAudioName(bool voiceMode) {
    return voiceMode ? "键盘" : "语音";
}

std::shared_ptr<ui::Button> inputBarImageButton(ui::Rect frame, const char* image, const char* selected,
                                                const char* spokenName) {
    auto button = ui::make<ui::Button>(frame);
    button->setAccessibilityLabel(spokenName);
    button->setImage(ui::Image::named(image));
    button->setImage(ui::Image::named(selected), ui::ControlState::Selected);
    return button;
}

}  // namespace

std::shared_ptr<InputAndUploadView> InputAndUploadView::initWithFrame(ui::Rect frame, Form form) {
    return ui::make<InputAndUploadView>(frame, form);
}

void InputAndUploadView::init() {
    ui::ImageView::init();
    setUserInteractionEnabled(true);
    setBackgroundColor(ui::Color::rgb(235, 236, 238));
    setCornerRadius(0);
    setBorderWidth(0.5);
    setBorderColor(ui::Color::gray());
    buildButtons();
}

void InputAndUploadView::didMoveToWindow() {
    ui::ImageView::didMoveToWindow();
    if (window() && !holdsEmojiInput_) {
        // What another editor left unsent must neither count here nor go out with this bar's message.
        holdsEmojiInput_ = true;
        EmojiPositionKeeper::restoreDraft(std::exchange(draft_, {}));
    } else if (!window() && holdsEmojiInput_) {
        holdsEmojiInput_ = false;
        draft_ = EmojiPositionKeeper::takeDraft();
    }
}

void InputAndUploadView::buildButtons() {
    const double width = ui::Screen::main().width();
    const double height = frame().height();
    const double buttonY = (height - kInputBarButtonSize) / 2 - 10;
    ui::Rect scrollerFrame{80, 10, width - 140, 43};
    if (form_ != Form::OnlyText) {
        audio_ = inputBarImageButton({8, buttonY, kInputBarButtonSize, kInputBarButtonSize}, "ic_voice",
                                     "ic_menu", inputBarAudioName(false));
        audio_->addTarget(selfAs(this), &InputAndUploadView::audioBtnClicked, ui::ControlEvent::TouchUpInside);
        addSubview(audio_);
    }
    if (form_ == Form::Chat) {
        pic_ = inputBarImageButton(
            {audio_->frame().maxX() + 4, buttonY, kInputBarButtonSize, kInputBarButtonSize}, "ic_more",
            "ic_more", "更多");
    } else if (form_ == Form::OnlyText) {
        pic_ = inputBarImageButton(
            {4, (height - kInputBarButtonSize) / 2 - 5, kInputBarButtonSize, kInputBarButtonSize},
            "more_face", "more_face", "表情");
    }
    if (pic_) {
        pic_->addTarget(selfAs(this), &InputAndUploadView::picBtnClicked, ui::ControlEvent::TouchUpInside);
        addSubview(pic_);
    }
    if (form_ == Form::TextAndAudio) {
        scrollerFrame = {42, 10, width - 102, 43};
    } else if (form_ == Form::OnlyText) {
        const double left = pic_->frame().maxX();
        scrollerFrame = {left + 8, 10, width - left - 68, 43};
    }
    scroller_ = ui::make<ChatBgScrollerView>(scrollerFrame);
    scroller_->setBackgroundColor(ui::Color::clear());
    scroller_->setShowsVerticalScrollIndicator(false);
    scroller_->setCornerRadius(5);
    scroller_->setClipsToBounds(true);
    scroller_->setBorderWidth(0.5);
    scroller_->setBorderColor(ui::Color::gray());
    addSubview(scroller_);
    comment_ = ui::make<sdk::RichTextView>(ui::Rect{3, 12.5, scrollerFrame.width() - 6, scrollerFrame.height() - 23});
    comment_->setAccessibilityLabel(form_ == Form::Chat ? "输入消息" : "输入评论");
    comment_->setBackgroundColor(inputBarGrey(238));
    comment_->setTextColor(ui::Color::black());
    comment_->setFont(ui::Font::system(18));
    comment_->setEditable(true);
    comment_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(selfAs(this)));
    scroller_->addSubview(comment_);

    sendBtn_ = ui::make<ui::Button>(ui::Rect{scrollerFrame.maxX() + 5, scrollerFrame.minY(), 50, 43});
    sendBtn_->setBackgroundColor(ui::Color::clear());
    sendBtn_->setBackgroundImage(ui::Image::named("wk_button_fs"));
    sendBtn_->setTitle(std::string(form_ == Form::OnlyText ? "评论" : "发送"));
    sendBtn_->titleLabel()->setFont(ui::Font::system(14));
    sendBtn_->setTitleColor(ui::Color::rgb(53, 195, 169));
    sendBtn_->addTarget(selfAs(this), &InputAndUploadView::sendBtnClicked, ui::ControlEvent::TouchUpInside);
    addSubview(sendBtn_);

    if (form_ != Form::OnlyText) {
        speakBtn_ = ui::make<ui::Button>(
            ui::Rect{scrollerFrame.minX() + 20, scrollerFrame.minY(), scrollerFrame.width(), scrollerFrame.height()});
        speakBtn_->setBackgroundColor(ui::Color::clear());
        speakBtn_->setCornerRadius(4);
        speakBtn_->setBorderWidth(0.5);
        speakBtn_->setBorderColor(ui::Color::gray());
        speakBtn_->setHidden(true);
        auto label = ui::make<ui::Label>(ui::Rect{0, 0, scrollerFrame.width(), scrollerFrame.height()});
        label->setText("按住 说话");
        speakBtn_->setAccessibilityLabel(label->text());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::black());
        label->setFont(ui::Font::system(14));
        label->setBackgroundColor(ui::Color::clear());
        speakBtn_->addSubview(label);
        attachSpeakActions();
        addSubview(speakBtn_);
    }
}

void InputAndUploadView::attachSpeakActions() {
    std::weak_ptr<InputAndUploadView> weak = selfAs(this);
    const auto tell = [weak](auto call) {
        return [weak, call](ui::Control&) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            if (const auto listener = self->m_delegate.lock()) {
                call(*self, *listener);
            }
        };
    };
    speakBtn_->addTarget(this, ui::ControlEvent::TouchDown,
                         tell([](InputAndUploadView&, InputAndUploadViewDelegate& listener) { listener.startRecord(); }));
    speakBtn_->addTarget(this, ui::ControlEvent::TouchDragExit,
                         tell([](InputAndUploadView&, InputAndUploadViewDelegate& listener) {
                             listener.setAudioRecprdingTipViewStateIn(true);
                         }));
    speakBtn_->addTarget(this, ui::ControlEvent::TouchDragEnter,
                         tell([](InputAndUploadView&, InputAndUploadViewDelegate& listener) {
                             listener.setAudioRecprdingTipViewStateIn(false);
                         }));
    speakBtn_->addTarget(this, ui::ControlEvent::TouchUpInside,
                         tell([](InputAndUploadView& bar, InputAndUploadViewDelegate& listener) {
                             LOG_DEBUG("endRecord");
                             bar.speakBtn_->setHighlighted(!bar.speakBtn_->isHighlighted());
                             listener.endRecordAndSend(nullptr);
                         }));
    speakBtn_->addTarget(this, ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel,
                         tell([](InputAndUploadView&, InputAndUploadViewDelegate& listener) {
                             LOG_DEBUG("cancelRecord");
                             listener.cancenRecord();
                         }));
}

bool InputAndUploadView::audioBtnState() const { return audio_ && audio_->isSelected(); }

void InputAndUploadView::setAudioBtnState(bool on) {
    if (!audio_) {
        return;
    }
    audio_->setSelected(on);
    audio_->setAccessibilityLabel(inputBarAudioName(on));
    speakBtn_->setHidden(!on);
    sendBtn_->setHidden(on);
    comment_->setHidden(on);
}

bool InputAndUploadView::pictureBtnState() const { return pic_ && pic_->isSelected(); }

void InputAndUploadView::setPicBtnSeletedStatus(bool selected) {
    if (pic_) {
        pic_->setSelected(selected);
    }
}

void InputAndUploadView::setSendBtnIsHidden(bool hidden) {
    sendBtn_->setHidden(hidden);
    scroller_->setHidden(hidden);
    comment_->setHidden(hidden);
    if (speakBtn_) {
        speakBtn_->setHidden(!hidden);
    }
}

void InputAndUploadView::disEnableTouchInAudioBtn() {
    if (speakBtn_) {
        speakBtn_->removeTarget(this, ui::ControlEvent::AllTouchEvents);
    }
}

void InputAndUploadView::enablelickTouchInAudioBtn() {
    if (speakBtn_) {
        speakBtn_->removeTarget(this, ui::ControlEvent::AllTouchEvents);
        attachSpeakActions();
    }
}

void InputAndUploadView::hideKeyboard() { comment_->resignFirstResponder(); }

void InputAndUploadView::showKeyboard() { comment_->becomeFirstResponder(); }

void InputAndUploadView::setDymanicInputType() {
    scroller_->setFrame({20, 10, 240, 43});
    const ui::Rect scroller = scroller_->frame();
    comment_->setFrame({3, 1.5, scroller.width() - 6, scroller.height() - 3});
    for (const auto& button : {audio_, pic_}) {
        if (button) {
            button->setHidden(true);
        }
    }
}

void InputAndUploadView::adjustView() {
    comment_->setHidden(true);
    sendBtn_->setHidden(true);
    for (const auto& button : {audio_, pic_}) {
        if (button) {
            button->setFrame(button->frame().offsetBy(0, 10));
        }
    }
    if (speakBtn_ && ui::Screen::main().height() == 480) {
        speakBtn_->setFrame(speakBtn_->frame().offsetBy(0, -2));
    }
}

void InputAndUploadView::adjustInputView(int /*lines*/) {}

void InputAndUploadView::adjustInputToOrigal() {
    adjustInputView(-addCount_);
    oldLen_ = 0;
    addCount_ = 0;
}

void InputAndUploadView::countLineGrowth(const ui::TextView& textView, ui::TextRange range,
                                         const std::string& replacement) {
    if (replacement.empty() && range.location == 0) {
        adjustInputToOrigal();
        return;
    }
    if (range.location != kLineGrowthLocation) {
        return;
    }
    const int lines = replacement.empty() ? -1 : 1;
    adjustInputView(lines);
    addCount_ += lines;
    oldLen_ = static_cast<std::int32_t>(Utf16::length(textView.text()));
}

void InputAndUploadView::setInputText(const std::string& text) { comment_->setText(text); }

void InputAndUploadView::audioBtnClicked(ui::Control&) {
    const bool on = !audio_->isSelected();
    audio_->setSelected(on);
    audio_->setAccessibilityLabel(inputBarAudioName(on));
    speakBtn_->setHidden(!on);
    sendBtn_->setHidden(on);
    comment_->setHidden(on);
    scroller_->setHidden(on);
    if (const auto listener = m_delegate.lock()) {
        listener->setUploadAudioBtnWithState(on);
    }
}

void InputAndUploadView::picBtnClicked(ui::Control&) {
    pic_->setSelected(!pic_->isSelected());
    scroller_->setHidden(false);
    comment_->setHidden(false);
    if (const auto listener = m_delegate.lock()) {
        listener->setUploadPicBtnWithState(pic_->isSelected());
    }
}

void InputAndUploadView::sendBtnClicked(ui::Control&) {
    auto& input = InputContentInChatViewManger::sharedInstance();
    const std::string text = StringCleaning::stringByTrimmingBlank(input.getFinalSendString());
    if (const auto listener = m_delegate.lock()) {
        if (text.empty()) {
            PubllicMaskViewHelper::showTipViewWith_WhenChattingWithCenter_withDuration(kEmptyInputTip,
                                                                                       frame().minY() - 50, 1);
            return;
        }
        isSendSucceed = true;
        if (!listener->uploadComment(text)) {
            // Nothing went out (the chat is not logged in): the text and its emoji stay, to be sent again.
            isSendSucceed = false;
            return;
        }
        comment_->setText("");
    }
    comment_->setSelectedRange({0, 0});
    input.clearInputConten();
    adjustInputToOrigal();
}

void InputAndUploadView::richTextViewWasTouched(sdk::RichTextView& textView) {
    const auto listener = m_delegate.lock();
    if (listener && listener->isInputEmjiing()) {
        // The emoji panel gives the text view back to the system keyboard.
        textView.resignFirstResponder();
        listener->setInputFlagToNo();
    }
}

bool InputAndUploadView::shouldChangeText(ui::TextView& textView, ui::TextRange range,
                                          const std::string& replacement) {
    if (!EmojiPositionKeeper::admitEdit(textView, range, replacement, kMaxInputLength)) {
        return false;
    }
    countLineGrowth(textView, range, replacement);
    return true;
}

void InputAndUploadView::textViewDidChange(ui::TextView& textView) {
    updateLayout();
    InputContentInChatViewManger::sharedInstance().setCurrentWordContent(textView.text());
}

void InputAndUploadView::updateLayout() {
    const ui::Rect scroller = scroller_->frame();
    const ui::Size fit = comment_->sizeThatFits({scroller.width(), scroller.height()});
    const double contentHeight = std::max(fit.height, scroller.height()) + 3;
    const std::int64_t length = static_cast<std::int64_t>(Utf16::length(comment_->text())) +
                                InputContentInChatViewManger::sharedInstance().lengthOfEmoji();
    LOG_DEBUG("length==={}", length);
    if (length > kInputBarGrowthLength) {
        const ui::Rect old = comment_->frame();
        const double y = old.minY() - 11 >= 0 ? old.minY() - 11 : old.minY();
        comment_->setFrame({old.minX(), y, old.width(), contentHeight});
        scroller_->setContentSize({old.width(), contentHeight});
    } else {
        comment_->setFrame({3, 12.5, scroller.width() - 6, scroller.height() - 11});
        scroller_->setContentSize({comment_->frame().width(), scroller.height() - 11});
    }
}

}  // namespace lumesca
