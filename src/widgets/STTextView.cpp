/*
 * Stacks two text views of the same size: a read-only one behind for the placeholder and an
 * editable one with a clear background in front. This class is the editable view's delegate, so an
 * edit is judged in shouldChangeText and then trimmed and reported in textViewDidChange, while the
 * other events are passed on to an outer delegate held weakly. The methods use both child views
 * without a null check, so init must run before any of them.
 */
#include "widgets/STTextView.h"

#include "platform/ui/Utf16Text.h"

namespace lumesca {

void STTextView::init() {
    ui::View::init();
    placeholderTextView_ = ui::make<ui::TextView>(bounds());
    placeholderTextView_->setTextColor(ui::Color::lightGray());
    placeholderTextView_->setBackgroundColor(ui::Color::clear());
    placeholderTextView_->setEditable(false);
    // It takes no touches and cannot be edited, so focus and typing belong to the front view
    // alone.
    placeholderTextView_->setUserInteractionEnabled(false);
    addSubview(placeholderTextView_);

    textView_ = ui::make<ui::TextView>(bounds());
    textView_->setBackgroundColor(ui::Color::clear());
    textView_->setContentInset({0, 0, 5, 0});
    textView_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(selfAs(this)));
    addSubview(textView_);
    // Read once the editor exists, so both start with the same font; later changes must go through
    // setFont, which updates the two together.
    placeholderTextView_->setFont(textView_->font());
}

void STTextView::layoutSubviews() {
    textView_->setFrame(bounds());
    placeholderTextView_->setFrame(textView_->frame());
}

std::string STTextView::text() const {
    return textView_->text();
}

// Applies no length limit of its own and does not call the change block; only the placeholder is
// brought up to date.
void STTextView::setText(const std::string& text) {
    textView_->setText(text);
    refreshPlaceholder();
}

const ui::Font& STTextView::font() const {
    return textView_->font();
}

void STTextView::setFont(const ui::Font& font) {
    textView_->setFont(font);
    placeholderTextView_->setFont(font);
}

void STTextView::setPlaceholderBackgroundColor(std::optional<ui::Color> color) {
    placeholderTextView_->setBackgroundColor(color);
}

void STTextView::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    refreshPlaceholder();
}

// The focus is held by the inner editor, so giving it up has to be forwarded there.
bool STTextView::resignFirstResponder() {
    return textView_->resignFirstResponder();
}

void STTextView::refreshPlaceholder() {
    // The placeholder disappears by having its text blanked, not by hiding the view, so its
    // background colour remains behind the typed text.
    placeholderTextView_->setText(textView_->text().empty() ? placeholder_ : std::string());
}

void STTextView::notifyChange() {
    if (textDidChangeBlock_) {
        textDidChangeBlock_(*textView_);
    }
}

bool STTextView::shouldChangeText(ui::TextView& textView, ui::TextRange range,
                                  const std::string& replacement) {
    // An answer from the delegate, yes or no, ends the decision here. After a yes,
    // textViewDidChange still trims to the limit.
    if (const auto listener = delegate_.lock()) {
        if (const auto answer = listener->textViewShouldChangeText(textView, range, replacement)) {
            return *answer;
        }
    }
    // Deletions arrive with an empty replacement and pass even when the text is already too long.
    if (replacement.empty() || maxLength_ < 0) {
        return true;
    }
    const std::string current = textView.text();
    const auto currentLength = static_cast<std::int64_t>(ui::utf16::length(current));
    const auto replacementLength = static_cast<std::int64_t>(ui::utf16::length(replacement));
    // With a limit of 100 and 95 units present, 15 more make 110 and pass, to be trimmed after the
    // change; 16 make 111 and are cut here.
    if (currentLength + replacementLength <= maxLength_ + kPasteSlack) {
        return true;
    }
    // A long paste: what still fits goes in at the start of the range (whose own text stays), the rest is
    // dropped and the paste itself refused.
    const auto room = static_cast<std::size_t>(std::max<std::int64_t>(0, maxLength_ - currentLength));
    // In that example the room is 5, so the first five units go in. Text at or over the limit
    // leaves a room of 0 and gains nothing.
    const std::string fitting = ui::utf16::prefix(replacement, room);
    textView.setText(ui::utf16::replace(current, {range.location, 0}, fitting));
    // The refused edit is replaced by the setText above, so the placeholder and the block are
    // served from here.
    refreshPlaceholder();
    notifyChange();
    return false;
}

void STTextView::textViewDidChange(ui::TextView& textView) {
    // Cuts from the end wherever the edit was made: with a limit of 100, a text of 108 units keeps
    // its first 100.
    if (maxLength_ >= 0 && ui::utf16::length(textView.text()) > static_cast<std::size_t>(maxLength_)) {
        textView.setText(ui::utf16::prefix(textView.text(), static_cast<std::size_t>(maxLength_)));
    }
    // Follows the trim, so the block and then the delegate see the shortened text.
    refreshPlaceholder();
    notifyChange();
    if (const auto listener = delegate_.lock()) {
        listener->textViewDidChange(textView);
    }
}

bool STTextView::textViewShouldBeginEditing(ui::TextView& textView) {
    const auto listener = delegate_.lock();
    // With no delegate, or one already destroyed, editing may begin.
    return !listener || listener->textViewShouldBeginEditing(textView);
}

bool STTextView::textViewShouldEndEditing(ui::TextView& textView) {
    const auto listener = delegate_.lock();
    return !listener || listener->textViewShouldEndEditing(textView);
}

void STTextView::textViewDidBeginEditing(ui::TextView& textView) {
    if (const auto listener = delegate_.lock()) {
        listener->textViewDidBeginEditing(textView);
    }
}

void STTextView::textViewDidEndEditing(ui::TextView& textView) {
    if (const auto listener = delegate_.lock()) {
        listener->textViewDidEndEditing(textView);
    }
}

void STTextView::textViewDidChangeSelection(ui::TextView& textView) {
    if (const auto listener = delegate_.lock()) {
        listener->textViewDidChangeSelection(textView);
    }
}

}  // namespace lumesca
