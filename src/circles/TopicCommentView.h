#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "circles/TopicCommentViewDelegate.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/View.h"
#include "widgets/SelectEmojiSection.h"

namespace os {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// The comment bar at the bottom of the post detail: at rest a strip with "评论" and a one-line field; with
// the keyboard up it sits on the keyboard, at least 130 points high, with the emoji button and "发 布".
// It counts a comment as T + E (the field's text, one unit per emoji, plus the emoji codes) against 100
// and hands its delegate the final text, codes in place. It owns the shared emoji input state while it
// lives: it clears it when made, after a sent comment (cleanText) and when its screen is left unsent.
class TopicCommentView : public ui::View, public sdk::RichTextViewDelegate, public SelectEmojiSectionDelegate {
  public:
    static constexpr std::int64_t kDefaultMaxLength = 100;
    static constexpr double kExpandedHeight = 130;
    static constexpr double kTitleRow = 20;
    static constexpr double kGap = 10;
    static constexpr double kButtonRow = 25;
    static constexpr const char* kCaption = "评论";
    static constexpr const char* kCommitTitle = "发 布";

    using ui::View::View;
    ~TopicCommentView() override;
    void init() override;

    // Empties the field and the shared emoji state, and shows the placeholder again.
    void cleanText();
    // The field gives up the keyboard and the emoji button is deselected.
    bool resignFirstResponder() override;
    void setMaxLength(std::int64_t maxLength);
    void setCommitText(const std::string& title);

    void emojiClicked();
    void commitClicked();
    void textViewTap();
    void showKeyboardWithEmoji(bool emoji);
    void relayoutWithKeyboarShow(bool shown);

    // ---- The field ----
    bool shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    bool richTextViewShouldPaste(sdk::RichTextView& view, const std::string& text) override;
    // A touch on the field while the emoji panel shows brings the keyboard back (the field drops the
    // panel by itself) and deselects the emoji button.
    void richTextViewWasTouched(sdk::RichTextView& view) override;

    // ---- The emoji panel ----
    void selectedOriEmoji_WithTransferStr_withIndex_isJsFace(const std::string& imageName, const std::string& code,
                                                             std::int32_t index, bool isJsFace) override;

    std::weak_ptr<TopicCommentViewDelegate> delegate;

    std::int64_t maxLength() const { return maxLength_; }
    double contentH() const { return contentH_; }
    double keyboardHeight() const { return keyboardHeight_; }
    const std::shared_ptr<sdk::RichTextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<ui::Button>& emojiButton() const { return emojiButton_; }
    const std::shared_ptr<ui::Button>& commitButton() const { return commitButton_; }
    const std::shared_ptr<ui::View>& buttonView() const { return buttonView_; }
    const std::shared_ptr<SelectEmojiSection>& emojiView() const { return emojiView_; }

  private:
    void initialization();
    void buildButtonRow();
    void keyboardNotification(const os::Notification& notification, bool willShow);
    void showInBar(const std::string& text, int seconds);

    std::int64_t maxLength_ = kDefaultMaxLength;
    double originH_ = 0;
    double originBottom_ = 0;
    double keyboardHeight_ = 0;
    double contentH_ = 0;
    bool isIngoreKeyboardNotification_ = false;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<sdk::RichTextView> textView_;
    std::shared_ptr<ui::Label> placeholderLabel_;
    std::shared_ptr<ui::View> buttonView_;
    std::shared_ptr<ui::Button> emojiButton_;
    std::shared_ptr<ui::Button> commitButton_;
    std::shared_ptr<SelectEmojiSection> emojiView_;
};

}  // namespace lumesca
