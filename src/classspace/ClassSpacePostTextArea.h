#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "classspace/ClassSpaceThemes.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/View.h"
#include "widgets/SelectEmojiSection.h"

namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

namespace lumesca {

// The text part of the class-space post composers: a growing rich text box that shows emoji as pictures,
// its placeholder "说点什么吧...", the emoji button with its picker, the theme button (when the class posted
// to has a theme) and the counter of what may still be typed. It keeps the shared emoji input manager in
// step with what the box shows; the post carries the manager's text with emoji codes, trimmed.
//
// Typing stops at 500 units, emoji codes counted whole; the counter counts down from 1000.
class ClassSpacePostTextArea : public ui::View, public sdk::RichTextViewDelegate, public SelectEmojiSectionDelegate {
  public:
    static constexpr std::int64_t kTypingLimit = 500;
    static constexpr std::int64_t kCounterStart = 1000;
    static constexpr double kEmojiPickerHeight = 216;
    static constexpr double kButtonSide = 36;
    static constexpr const char* kPlaceholder = "说点什么吧...";

    // `textHeight`: the height of the text box; the buttons and the counter go below it, the counter
    // `counterLeft` points from the area's left edge. `theme`: the theme of the class posted to, if any.
    ClassSpacePostTextArea(ui::Rect frame, double textHeight, double counterLeft, std::optional<ClassTheme> theme);
    void init() override;

    // The emoji button: each press toggles it; turning it on opens the picker in place of the keyboard.
    void ShowEmoji();
    // The theme button: on puts the theme text in the box, off empties the box.
    void AddHuodong();

    // The text the post carries: emoji as codes, white space trimmed at both ends.
    std::string postContent() const;
    // Where the counter ends, in the area's coordinates; the emoji button reaches 10 points lower.
    double counterBottom() const;

    const std::shared_ptr<ui::Label>& m_placeholder() const { return placeholder_; }
    const std::shared_ptr<ui::ScrollView>& textScrollView() const { return textScrollView_; }
    const std::shared_ptr<sdk::RichTextView>& m_comment() const { return comment_; }
    const std::shared_ptr<ui::Button>& btnFace() const { return btnFace_; }
    // Null when the class has no theme.
    const std::shared_ptr<ui::Button>& btnTheme() const { return btnTheme_; }
    const std::shared_ptr<ui::Label>& lengthLimitLabel() const { return lengthLimitLabel_; }
    const std::shared_ptr<SelectEmojiSection>& selectEmojiView() const { return selectEmojiView_; }

    // ---- Text box ----
    bool shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;

    // ---- Emoji picker ----
    void selectedOriEmoji_WithTransferStr_withIndex_isJsFace(const std::string& imageName, const std::string& code,
                                                             std::int32_t index, bool isJsFace) override;

  private:
    // The box's text replaced as a whole (the theme): the manager starts over with it.
    void replaceWholeText(const std::string& text);
    void refreshAfterChange();

    double textHeight_;
    double counterLeft_;
    std::optional<ClassTheme> theme_;
    std::shared_ptr<ui::Label> placeholder_;
    std::shared_ptr<ui::ScrollView> textScrollView_;
    std::shared_ptr<sdk::RichTextView> comment_;
    std::shared_ptr<ui::Button> btnFace_;
    std::shared_ptr<ui::Button> btnTheme_;
    std::shared_ptr<ui::Label> lengthLimitLabel_;
    std::shared_ptr<SelectEmojiSection> selectEmojiView_;
};

}  // namespace lumesca
