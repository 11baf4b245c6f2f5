#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/RichTextView.h"
#include "platform/ui/View.h"

namespace os {
struct Notification;
}

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class ChatBgScrollerView;
class SendSMSBlessingViewDelegate;

// The New-Year blessing panel: a dimmed cover with a white box that slides up from the bottom, holding a
// prompt, a text area showing the default blessing until something is typed, and a send button. It only
// collects the text: the send goes to the delegate, which closes the panel; a touch on the cover hides the
// panel and tells the delegate once the box is out. The text goes through the shared emoji input manager,
// which the panel clears each time it opens, so that text another input left there is never sent. Main
// thread only.
class SendSMSBlessingView : public ui::View, public sdk::RichTextViewDelegate {
  public:
    static constexpr const char* kPrompt = "输入拜年祝福:";
    static constexpr const char* kSendTitle = "发送祝福";
    static constexpr double kBoxHeight = 180;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr std::int64_t kMaxLength = 500;
    // Up to this many characters the text area rests in place; longer text grows it.
    static constexpr std::int64_t kRestingLength = 17;

    // initWithFrame_DefualtTxt
    SendSMSBlessingView(ui::Rect frame, std::string defaultText);
    ~SendSMSBlessingView() override;
    void init() override;

    void showMenuWithBool_complete(bool show, std::function<void()> complete);
    void setPlaceholderColor(const ui::Color& color);
    void clearInput();
    bool isInputEmjiing() const { return isInputEmojiing; }
    void setInputFlagToNo() { isInputEmojiing = false; }
    void ShowEmoji() {}
    void hideSelectEmojiView() {}
    void adjustInputView(int /*lines*/) {}

    void sendBtnClicked(ui::Control& sender);
    void coverTouched(ui::Control& sender);

    // ---- The text area's delegate ----
    bool shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    void richTextViewWasTouched(sdk::RichTextView& view) override;

    std::weak_ptr<SendSMSBlessingViewDelegate> delegate;

    const std::string& defaultText() const { return defaultText_; }
    const std::shared_ptr<ui::Label>& placeholder() const { return placeholder_; }
    const std::shared_ptr<ui::Button>& btnSend() const { return btnSend_; }
    const std::shared_ptr<sdk::RichTextView>& comment() const { return comment_; }
    const std::shared_ptr<ui::View>& inputBk() const { return inputBk_; }
    const std::shared_ptr<ChatBgScrollerView>& scroller() const { return scroller_; }

  private:
    void slideBoxTo(double top, std::function<void()> completion);
    void keyboardWillChange(const os::Notification& notification);
    void layoutText();
    ui::Rect restingTextFrame() const;

    std::string defaultText_;
    bool isInputEmojiing = false;
    std::int32_t oldLen = 0;
    std::int32_t addCount = 0;
    std::optional<ui::Color> placeholderColor_;
    std::shared_ptr<ui::Button> cover_;
    std::shared_ptr<ui::View> inputBk_;
    std::shared_ptr<ui::Label> prompt_;
    std::shared_ptr<ui::Label> placeholder_;
    std::shared_ptr<ChatBgScrollerView> scroller_;
    std::shared_ptr<sdk::RichTextView> comment_;
    std::shared_ptr<ui::Button> btnSend_;
};

}  // namespace lumesca
