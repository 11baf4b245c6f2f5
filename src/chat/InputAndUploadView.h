#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/sdk/RichTextView.h"
#include "widgets/CommentInputView.h"
#include "widgets/EmojiPositionKeeper.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace lumesca {

class ChatBgScrollerView;

// What the chat input bar reports; every operation is optional (empty here).
class InputAndUploadViewDelegate : public CommentInputViewDelegate {
  public:
    virtual void startRecord() {}
    virtual void cancenRecord() {}
    virtual void endRecordAndSend(const std::string* /*unused*/) {}
    virtual void setUploadAudioBtnWithState(bool /*on*/) {}
    virtual void setAudioRecprdingTipViewStateIn(bool /*outside*/) {}
    virtual void setUploadPicBtnWithState(bool /*open*/) {}
    virtual bool isInputEmjiing() { return false; }
    virtual void setInputFlagToNo() {}
};

// The input bar of a chat: a text view with emoji and a send button, a voice button that swaps the text
// for a hold-to-talk button, and a more button for the host's panel. It keeps the typed text with the
// shared emoji input manager, whose emoji EmojiPositionKeeper moves with every edit, and reports everything
// to its delegate. The manager holds the bar's text and emoji while the bar is on screen; off screen (another
// chat opened over it) the bar keeps them to itself, so that what it sends is what it shows when it is back,
// and a bar that comes on screen starts without what another editor left. Main thread only.
class InputAndUploadView : public ui::ImageView, public sdk::RichTextViewDelegate {
  public:
    enum class Form { Chat, TextAndAudio, OnlyText };
    static constexpr std::int64_t kMaxInputLength = 500;
    static constexpr const char* kEmptyInputTip = "输入不能为空";

    // initWithFrame, initInputTextAndAudioWithFrame and initOnlyInputTextWithFrame.
    static std::shared_ptr<InputAndUploadView> initWithFrame(ui::Rect frame, Form form = Form::Chat);
    InputAndUploadView(ui::Rect frame, Form form) : ui::ImageView(frame), form_(form) {}
    void init() override;
    void didMoveToWindow() override;

    bool audioBtnState() const;
    void setAudioBtnState(bool on);
    bool pictureBtnState() const;
    void setPicBtnSeletedStatus(bool selected);
    void setSendBtnIsHidden(bool hidden);
    void disEnableTouchInAudioBtn();
    void enablelickTouchInAudioBtn();
    void hideKeyboard();
    // Gives the text view the keyboard, for a host that opens its composer.
    void showKeyboard();
    void setInputText(const std::string& text);
    // A narrow bar of the text alone: the voice and more buttons go, the text view fills its frame.
    void setDymanicInputType();
    // The voice and more buttons alone, 10 points lower (the hold-to-talk button 2 points higher on a
    // 480-point screen).
    void adjustView();

    void audioBtnClicked(ui::Control& sender);
    void picBtnClicked(ui::Control& sender);
    void sendBtnClicked(ui::Control& sender);

    // The text view.
    void richTextViewWasTouched(sdk::RichTextView& textView) override;
    bool shouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;

    std::weak_ptr<InputAndUploadViewDelegate> m_delegate;
    bool isSendSucceed = false;
    const std::shared_ptr<sdk::RichTextView>& m_comment() const { return comment_; }
    const std::shared_ptr<ui::Button>& send_btn() const { return sendBtn_; }
    const std::shared_ptr<ui::Button>& m_audio() const { return audio_; }
    const std::shared_ptr<ui::Button>& m_pic() const { return pic_; }
    const std::shared_ptr<ui::Button>& m_speakBtn() const { return speakBtn_; }
    const std::shared_ptr<ChatBgScrollerView>& m_scroller() const { return scroller_; }

    // ---- Line growth ----
    // An edit at this place of the text counts a line more or less.
    static constexpr std::size_t kLineGrowthLocation = 34;
    // What a line more (+1) or less (-1) asks of the bar: nothing so far, as the text view grows itself.
    void adjustInputView(int lines);
    // Takes back every line counted and starts counting again.
    void adjustInputToOrigal();
    std::int32_t m_oldLen() const { return oldLen_; }
    std::int32_t m_addCount() const { return addCount_; }

  private:
    void buildButtons();
    void attachSpeakActions();
    void updateLayout();
    void countLineGrowth(const ui::TextView& textView, ui::TextRange range, const std::string& replacement);

    Form form_;
    std::shared_ptr<ui::Button> audio_;
    std::shared_ptr<ui::Button> pic_;
    std::shared_ptr<ui::Button> speakBtn_;
    std::shared_ptr<sdk::RichTextView> comment_;
    std::shared_ptr<ChatBgScrollerView> scroller_;
    std::shared_ptr<ui::Button> sendBtn_;
    std::int32_t oldLen_ = 0;
    std::int32_t addCount_ = 0;
    // Whether the manager holds this bar's text and emoji; while it does not, they wait in `draft_`.
    bool holdsEmojiInput_ = false;
    EmojiPositionKeeper::Draft draft_;
};

}  // namespace lumesca
