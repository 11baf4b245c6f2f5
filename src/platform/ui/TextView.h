#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextRange.h"

namespace ui {

class TextView;

inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// Questions and reports of a multi-line text input; every operation is optional and agrees by default.
class TextViewDelegate {
  public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // `range` is in UTF-16 units of the current text.
    virtual bool shouldChangeText(TextView&, TextRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
};

// A scrolling, multi-line text input over attributed text: selection and marked (still being composed)
// text in UTF-16 units, attachments, typing attributes, a swappable input view. Every edit a person makes,
// marked text included, asks the delegate first; a refused edit keeps the text and the selection.
class TextView : public ScrollView, public TextInput {
  public:
    using ScrollView::ScrollView;

    std::string text() const { return text_.string(); }
    void setText(const std::string& text);
    const AttributedString& attributedText() const { return text_; }
    void setAttributedText(AttributedString text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    // Attributes given to typed text.
    const TextAttributes& typingAttributes() const { return typingAttributes_; }
    void setTypingAttributes(TextAttributes attributes) { typingAttributes_ = std::move(attributes); }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    const EdgeInsets& textContainerInset() const { return textInset_; }
    void setTextContainerInset(EdgeInsets insets) { textInset_ = insets; }
    // The keyboard the view asks for.
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }

    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);
    const std::optional<TextRange>& markedTextRange() const { return marked_; }

    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    const std::shared_ptr<View>& inputAccessoryView() const { return accessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { accessoryView_ = std::move(view); }
    // Shows the keyboard again for a changed input view (the emoji panel swap), when focused.
    void reloadInputViews();
    // The language of the keyboard in use.
    std::string textInputPrimaryLanguage() const;

    void setTextViewDelegate(std::weak_ptr<TextViewDelegate> delegate) {
        textDelegate_ = std::move(delegate);
    }
    std::shared_ptr<TextViewDelegate> textViewDelegate() const { return textDelegate_.lock(); }

    // A person's edits.
    bool focus() override { return becomeFirstResponder(); }
    void typeText(std::string_view text) override;
    void deleteBackward() override;
    void pressReturn() override { typeText("\n"); }
    // The edit menu's paste: the whole text replaces the selection in one edit, line breaks included.
    virtual bool paste(const std::string& text) { return replace(marked_ ? *marked_ : selection_, text); }
    // Composing text (pinyin before a character is chosen): replaces the marked text, or the selection.
    bool setMarkedText(const std::string& text, TextRange selectionWithin);
    // Accepts the composed text as it stands.
    void unmarkText();
    // Replaces `range` with attributed text if the delegate agrees; returns whether it did.
    bool replace(TextRange range, const AttributedString& replacement);
    bool replace(TextRange range, const std::string& replacement);

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditing() const { return editing_; }

    Size sizeThatFits(Size size) const override;
    // Its text in its font and colours, inside the text container inset.
    void drawContent(Canvas& canvas) const override;
    std::string displayedText() const override { return text(); }

  protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

  private:
    // The width its lines wrap at when the view is `width` wide.
    double textWidthAt(double width) const;
    bool applyEdit(TextRange range, const AttributedString& replacement, bool keepMarked);
    // The text laid out at `width`, kept from one call to the next.
    const TextMetrics::Layout& keptLayout(double width) const;
    // Lays the kept layout out again after `whole` became `replacement`, from the line the edit can change.
    void relayoutKept(TextRange whole, const AttributedString& replacement);
    void updateContentSize();
    // Scrolls the least that shows the caret's line.
    void scrollToCaret();
    void changedSelection();

    AttributedString text_;
    Font font_ = Font::system(12);
    Color textColor_ = Color::black();
    TextAttributes typingAttributes_;
    bool editable_ = true;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    EdgeInsets textInset_{8, 0, 8, 0};
    KeyboardType keyboardType_ = KeyboardType::Default;
    TextRange selection_;
    std::optional<TextRange> marked_;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> accessoryView_;
    std::weak_ptr<TextViewDelegate> textDelegate_;
    bool editing_ = false;
    // The text's layout at the width it was last asked for: a key typed into a long text lays out again only
    // the lines it changes, so its cost does not grow with the text.
    struct KeptLayout {
        double width = 0;
        double lineSpacing = 0;
        TextMetrics::Layout layout;
    };
    mutable std::optional<KeptLayout> kept_;
};

}  // namespace ui
