/*
 * Keeps attributed text, a selection, a marked range and one kept layout in step while the text is
 * edited, measured, drawn and scrolled. Typing, deleting, pasting and composing all end in
 * applyEdit, which asks the delegate, changes the text, patches the layout, resizes the content
 * and then reports. Setting the whole text goes round that path and asks nobody. Measuring,
 * drawing and scrolling to the caret share the layout through keptLayout, so whatever changes the
 * text or the font must patch or drop it. Focus changes ask the delegate first, then show or hide
 * the shared keyboard.
 */
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/TextKeys.h"
#include "platform/ui/Utf16Text.h"

namespace ui {
namespace {

// The text container's own padding on the left and on the right of each line.
constexpr double kTextViewLinePadding = 5;

}  // namespace

void TextView::setText(const std::string& text) {
    setAttributedText(AttributedString(text, typingAttributes_));
}

// Replaces everything without asking or telling the delegate. The old layout and marked range
// describe text that is gone, so both are dropped before updateContentSize measures the new text;
// the caret goes to its end.
void TextView::setAttributedText(AttributedString text) {
    text_ = std::move(text);
    kept_.reset();
    marked_.reset();
    selection_ = {text_.length(), 0};
    updateContentSize();
}

void TextView::setFont(const Font& font) {
    // The kept glyphs were measured in the old font, so they are dropped when it differs. Setting
    // an equal font again costs no new layout.
    if (font != font_) {
        kept_.reset();
    }
    font_ = font;
}

// The delegate is told even when the resulting range equals the old one.
void TextView::setSelectedRange(TextRange range) {
    selection_ = text_.wholeCharacters(range);
    changedSelection();
}

void TextView::changedSelection() {
    if (auto listener = textViewDelegate()) {
        listener->textViewDidChangeSelection(*this);
    }
}

// Without focus nothing is shown; didBecomeFirstResponder reads the current input views when focus
// comes.
void TextView::reloadInputViews() {
    if (isFirstResponder()) {
        Keyboard::shared().show(inputView_, accessoryView_);
    }
}

std::string TextView::textInputPrimaryLanguage() const {
    return Keyboard::shared().primaryLanguage();
}

// Every edit of part of the text passes here. A refusal returns before anything is touched, so
// text, selection and marked range stay as they were. With keepMarked the replacement becomes the
// new marked range; otherwise any marking ends.
bool TextView::applyEdit(TextRange range, const AttributedString& replacement, bool keepMarked) {
    const TextRange whole = text_.wholeCharacters(range);
    const auto keepAlive = selfAs(this);
    const auto listener = textViewDelegate();
    if (listener && !listener->shouldChangeText(*this, whole, replacement.string())) {
        return false;
    }
    text_.replaceCharacters(whole, replacement);
    // Runs after the text has changed, because it reads the new text's line spacing, while `whole`
    // still counts in the old text.
    relayoutKept(whole, replacement);
    // The caret lands right after the replacement: putting 3 units over {4, 2} leaves {7, 0}. It
    // is set before scrolling and before the delegate hears of the change, since both look at it.
    selection_ = {whole.location + replacement.length(), 0};
    marked_ =
        keepMarked ? std::optional<TextRange>(TextRange{whole.location, replacement.length()}) : std::nullopt;
    updateContentSize();
    if (isFirstResponder()) {
        // The line being typed on stays in view, as on the phone.
        scrollToCaret();
    }
    if (listener) {
        listener->textViewDidChange(*this);
    }
    // Told only when someone listens: a key typed with no one listening sets up no notification.
    if (auto& center = os::NotificationCenter::defaultCenter();
        center.isObserved(kTextViewTextDidChangeNotification, this)) {
        center.post(os::Notification{kTextViewTextDidChangeNotification, keepAlive, nullptr, this});
    }
    changedSelection();
    return true;
}

bool TextView::replace(TextRange range, const AttributedString& replacement) {
    return applyEdit(range, replacement, false);
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    return applyEdit(range, AttributedString(replacement, typingAttributes_), false);
}

void TextView::typeText(std::string_view text) {
    // The caller's text is kept for the keys' sake, as a delegate told of one may change it.
    const std::string typed(text);
    // Each key is an edit of its own, which the delegate may refuse separately. The target is read
    // anew for every key, as each accepted one moves the caret: typing "ab" over {3, 2} puts "a"
    // there, leaves {4, 0}, and "b" goes in at 4.
    forEachKey(typed,
               [this](std::string_view key) { replace(marked_ ? *marked_ : selection_, std::string(key)); });
}

// Marked text goes as a whole, then a selection, then what stands before the caret. At the very
// start with nothing selected no edit is made and the delegate is not asked.
void TextView::deleteBackward() {
    if (marked_) {
        replace(*marked_, "");
    } else if (selection_.length > 0) {
        replace(selection_, "");
    } else if (selection_.location > 0) {
        replace({selection_.location - 1, 1}, "");
    }
}

bool TextView::setMarkedText(const std::string& text, TextRange selectionWithin) {
    const TextRange target = marked_ ? *marked_ : selection_;
    // An empty text is passed with keepMarked false, so clearing the composition also ends the
    // marking.
    if (!applyEdit(target, AttributedString(text, typingAttributes_), !text.empty())) {
        return false;
    }
    const std::size_t length = utf16::length(text);
    const std::size_t start = selection_.location - length;
    // `selectionWithin` counts from the start of the composed text and is clamped to it: for 3
    // units, {2, 5} gives a caret at 2 and a length of 1.
    const std::size_t caret = std::min(selectionWithin.location, length);
    selection_ = {start + caret, std::min(selectionWithin.length, length - caret)};
    return true;
}

void TextView::unmarkText() {
    marked_.reset();
}

// A view that already has focus returns true without asking again. The delegate is asked last,
// only once the view is editable and in a window.
bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    if (!canBecomeFirstResponder() || !responderWindow()) {
        return false;
    }
    if (auto listener = textViewDelegate(); listener && !listener->textViewShouldBeginEditing(*this)) {
        return false;
    }
    Keyboard::shared().beginHandOver();
    // The result is held in a local so that endHandOver follows beginHandOver whether or not focus
    // was gained.
    const bool became = ScrollView::becomeFirstResponder();
    Keyboard::shared().endHandOver();
    return became;
}

// A refusal by the delegate leaves the view focused and returns false; a view without focus has
// nothing to give up and returns true.
bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    if (auto listener = textViewDelegate(); listener && !listener->textViewShouldEndEditing(*this)) {
        return false;
    }
    return ScrollView::resignFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    // Set before the delegate is told, so isEditing already holds in its callback. The keyboard
    // comes last, and so uses an input view the delegate sets there.
    editing_ = true;
    if (auto listener = textViewDelegate()) {
        listener->textViewDidBeginEditing(*this);
    }
    Keyboard::shared().show(inputView_, accessoryView_);
}

void TextView::didResignFirstResponder() {
    editing_ = false;
    // Losing focus ends the composition but keeps its characters in the text.
    marked_.reset();
    if (auto listener = textViewDelegate()) {
        listener->textViewDidEndEditing(*this);
    }
    Keyboard::shared().hide();
}

// With left and right insets of 0, a view 320 wide wraps its lines at 310; one narrower than the
// padding gets 0, not a negative width.
double TextView::textWidthAt(double width) const {
    return std::max(0.0, width - textInset_.left - textInset_.right - 2 * kTextViewLinePadding);
}

// Only the width of `size` counts, and one of 0 or less stands for the current bounds. Empty text
// still gets one line's height. The total is rounded up: a 14.3 line with insets of 8 and 8 is
// 30.3, so 31.
Size TextView::sizeThatFits(Size size) const {
    const double width = size.width > 0 ? size.width : bounds().width();
    const double textWidth = textWidthAt(width);
    const Size measured = keptLayout(textWidth).size;
    const double lineHeight = font_.lineHeight();
    return {width, std::ceil(std::max(measured.height, lineHeight) + textInset_.top + textInset_.bottom)};
}

// Holds one layout at a time: asking for another width replaces it. The returned reference lasts
// only until kept_ is next replaced or reset.
const TextMetrics::Layout& TextView::keptLayout(double width) const {
    if (!kept_ || kept_->width != width) {
        kept_ = KeptLayout{width, text_.lineSpacing(), text_.layout(width, font_)};
    }
    return kept_->layout;
}

void TextView::relayoutKept(TextRange whole, const AttributedString& replacement) {
    if (!kept_) {
        return;
    }
    const double lineSpacing = text_.lineSpacing();
    // The spacing applies to all lines, so a change in it cannot be patched from one line on; the
    // next keptLayout call lays everything out.
    if (lineSpacing != kept_->lineSpacing) {
        kept_.reset();
        return;
    }
    // The glyphs of the replaced characters give way to the replacement's; those after it move along.
    auto& glyphs = kept_->layout.glyphs;
    const auto byIndex = [](const TextMetrics::Glyph& glyph, std::size_t index) {
        return glyph.utf16Index < index;
    };
    // The binary searches rely on glyphs being in order of utf16Index. They run before any index
    // is shifted, as `whole` is in old positions.
    const auto first = std::lower_bound(glyphs.begin(), glyphs.end(), whole.location, byIndex);
    const auto last = std::lower_bound(first, glyphs.end(), whole.end(), byIndex);
    const auto firstChanged = static_cast<std::size_t>(first - glyphs.begin());
    for (auto after = last; after != glyphs.end(); ++after) {
        // For {4, 2} replaced by 5 units, a glyph at 6 moves to 9. Subtracting first cannot go
        // below zero, since these glyphs start at or after the end of `whole`.
        after->utf16Index = after->utf16Index - whole.length + replacement.length();
    }
    const auto inserted = replacement.glyphs(font_, whole.location);
    glyphs.insert(glyphs.erase(first, last), inserted.begin(), inserted.end());
    kept_->layout = TextMetrics::relayout(std::move(kept_->layout), firstChanged, kept_->width, lineSpacing,
                                          TextMetrics::lineHeight(font_));
}

void TextView::drawContent(Canvas& canvas) const {
    const double width = textWidthAt(bounds().width());
    const auto& layout = keptLayout(width);
    // The text shows only inside the view, as on the phone: what lies beyond is scrolled to, never drawn
    // over the views around it.
    const Canvas::State outside = canvas.state();
    const Rect shown{outside.origin.x + bounds().x(), outside.origin.y + bounds().y(), bounds().width(),
                     bounds().height()};
    canvas.setState({outside.origin, outside.clip.intersection(shown), outside.alpha});
    // In content coordinates, so the text scrolls with the content offset.
    const Rect area{textInset_.left + kTextViewLinePadding, textInset_.top, width, layout.size.height};
    // Font and colour fall back to the view's own where a run sets none. The colour is looked up
    // at drawing time, so changing it needs no new layout.
    drawText(canvas, layout, area, TextAlignment::Left, [this](std::size_t utf16Index) {
        auto attributes = text_.attributesAt(utf16Index);
        return CharacterStyle{attributes.font.value_or(font_),
                              attributes.foregroundColor.value_or(textColor_),
                              std::move(attributes.attachment), attributes.backgroundColor};
    });
    canvas.setState(outside);
}

void TextView::updateContentSize() {
    // Measuring at the bounds width also leaves the kept layout at the width that scrolling and
    // drawing ask for next.
    setContentSize({bounds().width(), sizeThatFits({bounds().width(), 0}).height});
    // A shorter text leaves no room scrolled past its end.
    if (const Point within = clamped(contentOffset()); within != contentOffset()) {
        setContentOffset(within);
    }
}

void TextView::scrollToCaret() {
    const double lineHeight = font_.lineHeight();
    const double width = textWidthAt(bounds().width());
    const auto& whole = keptLayout(width);
    const auto caretGlyph = std::lower_bound(
        whole.glyphs.begin(), whole.glyphs.end(), selection_.location,
        [](const TextMetrics::Glyph& glyph, std::size_t index) { return glyph.utf16Index < index; });
    // The text before the caret laid out alone, from the lines of the whole text it shares; its line
    // spacing is that of the paragraph styles before the caret.
    double spacingBefore = 0;
    for (const auto& run : text_.runs()) {
        if (run.range.location < selection_.location && run.attributes.paragraphStyle) {
            spacingBefore = std::max(spacingBefore, run.attributes.paragraphStyle->lineSpacing);
        }
    }
    // The kept lines can be reused only if the spacing before the caret equals the whole text's.
    // Otherwise the text before the caret is laid out separately, which costs more the longer it
    // is.
    const double beforeHeight =
        spacingBefore == kept_->lineSpacing
            ? TextMetrics::heightOfFirst(whole, static_cast<std::size_t>(caretGlyph - whole.glyphs.begin()),
                                         width, spacingBefore, TextMetrics::lineHeight(font_))
            : text_.substring({0, selection_.location}).layout(width, font_).size.height;
    const double caretBottom = textInset_.top + std::max(beforeHeight, lineHeight);
    // With the insets around it, so the first and the last line show as the view shows them unscrolled.
    scrollRectToVisible({0, caretBottom - lineHeight - textInset_.top, bounds().width(),
                         textInset_.top + lineHeight + textInset_.bottom},
                        false);
}

}  // namespace ui
