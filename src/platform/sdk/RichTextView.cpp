/*
 * Extends the text view with inline pictures, line spacing, caret geometry and touch handling.
 * layoutText() lays the attributed text out anew on each call; caretRect() walks the resulting
 * glyphs from an index to a place, and characterIndexAt() from a place to an index. Pictures and
 * pasted text go in through replace(), and touch() and focus() both end in touchAt().
 */
#include "platform/sdk/RichTextView.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Pasteboard.h"

namespace sdk {

std::shared_ptr<RichTextViewDelegate> RichTextView::richDelegate() const {
    // A delegate that is only a plain TextViewDelegate gives null here; callers then skip the
    // extra calls, and a paste goes ahead unasked.
    return std::dynamic_pointer_cast<RichTextViewDelegate>(textViewDelegate());
}

void RichTextView::setLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    ui::ParagraphStyle style;
    style.lineSpacing = spacing;
    ui::TextAttributes typing = typingAttributes();
    typing.paragraphStyle = style;
    setTypingAttributes(typing);
    if (!attributedText().empty()) {
        ui::AttributedString text = attributedText();
        // Only styles change, so the saved selection still fits the text and can be put back after
        // it is set.
        const auto selection = selectedRange();
        text.addParagraphStyle({0, text.length()}, style);
        setAttributedText(std::move(text));
        setSelectedRange(selection);
    }
}

bool RichTextView::insertImage(ui::ImagePtr image, ui::Size size) {
    if (!image) {
        return false;
    }
    ui::TextAttributes attributes = typingAttributes();
    // The attachment goes on a copy of the typing attributes, so text typed later does not carry
    // the picture.
    attributes.attachment = ui::TextAttachment{std::move(image), {0, 0, size.width, size.height}};
    // Text an input method is still composing is replaced in preference to the selection.
    const auto range = markedTextRange() ? *markedTextRange() : selectedRange();
    return replace(range, ui::AttributedString(" ", attributes));
}

ui::ImagePtr RichTextView::imageAt(std::size_t index) const {
    const auto attributes = attributedText().attributesAt(index);
    return attributes.attachment ? attributes.attachment->image : nullptr;
}

ui::TextMetrics::Layout RichTextView::layoutText() const {
    ui::AttributedString text = attributedText();
    // Styled on a copy, so text set after setLineSpacing() is also measured with the spacing, and
    // the stored text stays as it is.
    if (lineSpacing_ > 0 && !text.empty()) {
        ui::ParagraphStyle style;
        style.lineSpacing = lineSpacing_;
        text.addParagraphStyle({0, text.length()}, style);
    }
    const auto& inset = textContainerInset();
    // A view 320 wide with insets of 8 leaves 294 for text; one narrower than its insets and
    // padding gets 0, not a negative width.
    const double width = std::max(0.0, bounds().width() - inset.left - inset.right - 2 * kLinePadding);
    return text.layout(width, font());
}

ui::Point RichTextView::textOrigin() const {
    return {textContainerInset().left + kLinePadding, textContainerInset().top};
}

double RichTextView::fittingHeight(double width) const {
    return sizeThatFits({width > 0 ? width : bounds().width(), 0}).height;
}

ui::Rect RichTextView::caretRect() const {
    const auto layout = layoutText();
    const ui::Point origin = textOrigin();
    const double lineHeight = font().lineHeight();
    const std::size_t caret = selectedRange().location;
    // Without lines there is no line height to take, so the font's is used.
    if (layout.lines.empty()) {
        return {origin.x, origin.y, 2, lineHeight};
    }
    for (const auto& line : layout.lines) {
        double x = 0;
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            const auto& glyph = layout.glyphs[index];
            // The first glyph at or after the caret stands right of it. At a soft wrap this puts
            // the caret at the start of the next line, and a caret inside a surrogate pair shows
            // after that character.
            if (glyph.utf16Index >= caret) {
                return {origin.x + x, origin.y + line.y, 2, line.height};
            }
            // A caret before the break has already returned, so one still unplaced belongs to a
            // later line.
            if (glyph.character == U'\n') {
                break;
            }
            x += glyph.advance;
        }
    }
    // After the last character: at the end of the last line (an empty one after a final line break).
    const auto& last = layout.lines.back();
    double x = 0;
    for (std::size_t index = last.firstGlyph; index < last.endGlyph; ++index) {
        if (layout.glyphs[index].character != U'\n') {
            x += layout.glyphs[index].advance;
        }
    }
    return {origin.x + x, origin.y + last.y, 2, last.height};
}

std::size_t RichTextView::characterIndexAt(ui::Point point) const {
    const auto layout = layoutText();
    if (layout.lines.empty()) {
        return 0;
    }
    const ui::Point origin = textOrigin();
    const double y = point.y - origin.y;
    const double x = point.x - origin.x;
    // A point below the text falls to the last line; one above it has a negative y and matches the
    // first.
    const auto* line = &layout.lines.back();
    for (const auto& candidate : layout.lines) {
        if (y < candidate.y + candidate.height) {
            line = &candidate;
            break;
        }
    }
    double left = 0;
    for (std::size_t index = line->firstGlyph; index < line->endGlyph; ++index) {
        const auto& glyph = layout.glyphs[index];
        // The middle of a glyph divides its two sides: with glyphs 10 wide, x 4 gives the first
        // index and x 6 the second. A line break takes any x that reaches it, which keeps the
        // caret on the touched line.
        if (glyph.character == U'\n' || x < left + glyph.advance / 2) {
            return glyph.utf16Index;
        }
        left += glyph.advance;
    }
    // Right of a wrapped line the answer is the index of the next line's first glyph.
    if (line->endGlyph < layout.glyphs.size()) {
        return layout.glyphs[line->endGlyph].utf16Index;
    }
    return attributedText().length();
}

bool RichTextView::paste() {
    const auto text = os::Pasteboard::general().string();
    if (!text || text->empty()) {
        return false;
    }
    // The delegate is asked only when there is text to paste.
    if (auto listener = richDelegate(); listener && !listener->richTextViewShouldPaste(*this, *text)) {
        return false;
    }
    return replace(selectedRange(), *text);
}

bool RichTextView::touch(ui::Point point) {
    return touchAt(characterIndexAt(point));
}

bool RichTextView::focus() {
    return touchAt(attributedText().length());
}

bool RichTextView::touchAt(std::size_t index) {
    // The delegate's handler may release this view, which is still needed below.
    const auto keepAlive = selfAs(this);
    if (auto listener = richDelegate()) {
        listener->richTextViewWasTouched(*this);
    }
    // Comes after the delegate, which may still be giving up the focus, and before taking focus,
    // so the view gains it without the replacement panel.
    if (inputView()) {
        setInputView(nullptr);
        reloadInputViews();
    }
    const bool focused = becomeFirstResponder();
    // The caret moves even when focus is refused.
    setSelectedRange({index, 0});
    return focused;
}

}  // namespace sdk
