/*
 * Turns a string into positioned glyphs, pictures and touchable rectangles, paints them and
 * reports touches on them. Setting the text, font, text colour or line spacing only marks the view
 * dirty; the next layoutSubviews calls drawRect, which analyses the text, lets the runs edit the
 * attributed string, typesets it and fills drawing_ and places_ together. drawContent then paints
 * from drawing_ and the touch methods look in places_, so neither analyses the text again.
 * Positions within the text count UTF-16 units, while the stored strings are UTF-8.
 */
#include "widgets/TQRichTextView.h"

#include <utility>

#include "foundation/Utf16.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16Text.h"
#include "widgets/TQRichTextEmojiRun.h"
#include "widgets/TQRichTextImageRun.h"
#include "widgets/TQRichTextTypesetter.h"
#include "widgets/TQRichTextURLRun.h"

namespace lumesca {
namespace {

// The first baseline sits this far below the font's ascender.
constexpr double kFirstBaselineGap = 0.5;

}  // namespace

ui::Color TQRichTextView::nameColor() {
    return ui::Color::rgb(13, 146, 221);
}

void TQRichTextView::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

void TQRichTextView::setFont(const ui::Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TQRichTextView::setTextColor(const ui::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TQRichTextView::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    setNeedsDisplay();
}

void TQRichTextView::setNeedsDisplay() {
    needsDisplay_ = true;
    setNeedsLayout();
}

std::string TQRichTextView::analyzeText(std::string_view text) {
    // The places point at runs of the last analysis, so both lists are emptied together; after a
    // direct call nothing is touchable until the next drawRect. The address pass reads the units
    // the emoji pass returned, not the original text, so the order of the two matters.
    runs_.clear();
    places_.clear();
    std::u16string analyzed = TQRichTextEmojiRun::analyzeUnits(Utf16::fromUtf8(text), runs_);
    TQRichTextURLRun::analyzeUnits(analyzed, runs_);
    for (const auto& run : runs_) {
        run->originalFont = font_;
    }
    textAnalyzed_ = Utf16::toUtf8(analyzed);
    return textAnalyzed_;
}

void TQRichTextView::drawRect(const ui::Rect&) {
    needsDisplay_ = false;
    drawnSize_ = bounds().size;
    analyzeText(text_);

    ui::TextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor_;
    TQRichTextAttributedString prepared{ui::AttributedString(textAnalyzed_, attributes), {}};
    if (showName_) {
        // The name is what stands before the first ":"; a text starting with ":" has none.
        const ui::TextRange colon = ui::utf16::find(textAnalyzed_, ":");
        if (!colon.isNotFound() && colon.location > 0) {
            // In "Ann: hi" the colon is at 3, so units 0 to 2 are coloured and the colon is not.
            // This comes before the runs edit the string, because the offset was measured in
            // textAnalyzed_.
            prepared.string.addForegroundColor({0, colon.location}, nameColor());
        }
    }
    for (const auto& run : runs_) {
        run->replaceTextWithAttributedString(prepared);
    }

    const TQRichTextTypesetter typesetter(prepared.string, font_);
    drawing_ = TQRichTextDrawing{prepared.string, typesetter.glyphs(), {}, {}};
    const double ascender = ui::TextMetrics::ascender(font_);
    const double descender = ui::TextMetrics::descender(font_);
    // The y axis points down and the descender is negative: with an ascender of 11, a descender of
    // -3 and a spacing of 1.5, the first baselines are 11.5 and 27.
    double baseline = ascender + kFirstBaselineGap;
    for (const auto& line : typesetter.lines(bounds().width())) {
        drawing_.lines.push_back({line.firstGlyph, line.endGlyph, {0, baseline}});
        // Each stretch of the line that belongs to one run is that run's glyph run.
        double x = 0;
        std::size_t index = line.firstGlyph;
        while (index < line.endGlyph) {
            const auto run = prepared.runAt(drawing_.glyphs[index].utf16Index);
            const double start = x;
            // The body runs at least once, so the scan advances past every glyph. Neighbours with
            // the same run pointer, null for plain text, form one stretch; a run that wraps over
            // two lines therefore gets two rectangles.
            do {
                x += drawing_.glyphs[index].advance;
                ++index;
            } while (index < line.endGlyph && prepared.runAt(drawing_.glyphs[index].utf16Index) == run);
            if (!run) {
                continue;
            }
            double ascent = ascender;
            double descent = descender;
            if (const auto* picture = dynamic_cast<const TQRichTextImageRun*>(run.get())) {
                ascent = picture->ascent();
                descent = picture->descent();
            }
            const ui::Rect rect{start, baseline - ascent, x - start, ascent - descent};
            run->drawRunWithRect(rect, drawing_);
            if (run->isResponseTouch) {
                places_.push_back({rect, run});
            }
        }
        baseline += ascender - descender + lineSpacing_;
    }
}

void TQRichTextView::touchesBegan_withEvent(ui::Point location) {
    reportRunsAt(location, true);
}

void TQRichTextView::touchesEnded_withEvent(ui::Point location) {
    reportRunsAt(location, false);
}

void TQRichTextView::reportRunsAt(ui::Point location, bool began) {
    const auto listener = delegate_.lock();
    if (!listener) {
        return;
    }
    // The delegate may drop the last outside reference to this label during a call, while the loop
    // still needs *this.
    const auto keepAlive = selfAs(this);
    // A copy: the delegate may change the text, and with it the places, while it is told.
    const std::vector<RunPlace> places = places_;
    for (const auto& place : places) {
        if (!place.rect.contains(location)) {
            continue;
        }
        if (began) {
            listener->richTextView_touchBeginRun(*this, place.run);
        } else {
            listener->richTextView_touchEndRun(*this, place.run);
        }
    }
}

void TQRichTextView::layoutSubviews() {
    View::layoutSubviews();
    // A new size alone also calls for a drawing, since the line breaks depend on the width.
    if (needsDisplay_ || bounds().size != drawnSize_) {
        drawRect(bounds());
    }
}

void TQRichTextView::drawContent(ui::Canvas& canvas) const {
    for (const auto& line : drawing_.lines) {
        double x = line.origin.x;
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            const auto& glyph = drawing_.glyphs[index];
            const auto attributes = drawing_.text.attributesAt(glyph.utf16Index);
            const ui::Color color = attributes.foregroundColor.value_or(textColor_);
            // An attachment draws no character, but its advance still keeps room in the line for
            // what is drawn there.
            if (!attributes.attachment) {
                ui::drawCharacter(canvas, glyph, {x, line.origin.y}, attributes.font.value_or(font_), color);
            }
            if (attributes.underline) {
                canvas.fillRect({x, line.origin.y + 1, glyph.advance, 1}, color);
            }
            x += glyph.advance;
        }
    }
    for (const auto& picture : drawing_.pictures) {
        canvas.drawImage(picture.rect, *picture.image);
    }
}

}  // namespace lumesca
