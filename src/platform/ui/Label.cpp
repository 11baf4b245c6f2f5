#include "platform/ui/Label.h"

#include <cmath>

#include "platform/ui/Canvas.h"

namespace ui {

Label::Label(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
}

Color Label::currentTextColor() const {
    return highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
}

TextMetrics::Layout Label::layoutAt(double width) const {
    const double limit = numberOfLines_ == 1 ? 0 : width;
    if (attributedText_) {
        return attributedText_->layout(limit, font_, numberOfLines_);
    }
    return TextMetrics::layout(TextMetrics::glyphs(text_, font_), limit, numberOfLines_, 0,
                               font_.lineHeight());
}

TextMetrics::Layout Label::textLayout() const {
    return layoutAt(bounds().width());
}

Size Label::sizeThatFits(Size size) const {
    const double width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : size.width;
    const Size measured = layoutAt(width).size;
    return {std::ceil(measured.width), std::ceil(measured.height)};
}

}  // namespace ui

namespace ui {

void Label::drawContent(Canvas& canvas) const {
    const auto layout = textLayout();
    // The text block is centred vertically; each line is placed by the alignment.
    const double top = (bounds().height() - layout.size.height) / 2;
    for (const auto& line : layout.lines) {
        double x = 0;
        if (alignment_ == TextAlignment::Center) {
            x = (bounds().width() - line.width) / 2;
        } else if (alignment_ == TextAlignment::Right) {
            x = bounds().width() - line.width;
        }
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            const auto& glyph = layout.glyphs[index];
            Color color = currentTextColor();
            if (attributedText_) {
                color = attributedText_->attributesAt(glyph.utf16Index).foregroundColor.value_or(color);
            }
            if (glyph.advance > 0 && glyph.character != ' ') {
                canvas.fillRect({x + glyph.advance * 0.1, top + line.y + line.height * 0.2,
                                 glyph.advance * 0.8, line.height * 0.6},
                                color);
            }
            x += glyph.advance;
        }
    }
}

}  // namespace ui
