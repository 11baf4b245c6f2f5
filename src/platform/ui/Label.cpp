/*
 * Measures, truncates and draws a label's text, plain or attributed. layoutAt does the layout for
 * both kinds; sizeThatFits measures its result untruncated, while textLayout cuts the tail where
 * the mode asks for it and feeds drawContent. Fonts and colours are looked up by UTF-16 index,
 * with the label's own as the fallback.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/ui/TextDrawing.h"

namespace ui {

Label::Label(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    // Must be read before the move below. It keeps text() and displayedText() in step with the
    // attributed string; nullopt clears both.
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
}

Color Label::currentTextColor() const {
    return highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
}

TextMetrics::Layout Label::layoutAt(double width) const {
    // A single line gets 0 in place of the width, so the width does not affect its layout;
    // textLayout still truncates it against the real width.
    const double limit = numberOfLines_ == 1 ? 0 : width;
    if (attributedText_) {
        return attributedText_->layout(limit, font_, numberOfLines_);
    }
    return TextMetrics::layout(TextMetrics::glyphs(text_, font_), limit, numberOfLines_, 0,
                               font_.lineHeight());
}

TextMetrics::Layout Label::textLayout() const {
    const double width = bounds().width();
    if (lineBreakMode_ != LineBreakMode::TruncateTail) {
        return layoutAt(width);
    }
    return TextMetrics::truncatedTail(layoutAt(width), width, [this](std::size_t utf16Index) {
        return attributedText_ ? attributedText_->attributesAt(utf16Index).font.value_or(font_) : font_;
    });
}

Size Label::sizeThatFits(Size size) const {
    // A positive preferred width wins over the offered one. The offered height is not used.
    const double width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : size.width;
    const Size measured = layoutAt(width).size;
    return {std::ceil(measured.width), std::ceil(measured.height)};
}

}  // namespace ui

namespace ui {

void Label::drawContent(Canvas& canvas) const {
    const Color color = currentTextColor();
    drawText(canvas, textLayout(), bounds(), alignment_, [this, &color](std::size_t utf16Index) {
        if (!attributedText_) {
            return CharacterStyle{font_, color, std::nullopt, std::nullopt};
        }
        auto attributes = attributedText_->attributesAt(utf16Index);
        // A colour set in the attributed string wins even over the highlighted colour.
        return CharacterStyle{attributes.font.value_or(font_), attributes.foregroundColor.value_or(color),
                              std::move(attributes.attachment), attributes.backgroundColor};
    });
}

}  // namespace ui
