/*
 * Turns attributed text into one flat list of glyphs and cuts that list into lines for a given
 * width. The constructor measures each attribute run with its own font and gives attachment glyphs
 * the picture's size. lines() then asks the text model for breaks, checks each one with reach(),
 * and starts the layout afresh wherever it had to move a break. glyphs_ and pictures_ run in
 * parallel, so the same index must refer to the same glyph in both.
 */
#include "widgets/TQRichTextTypesetter.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "foundation/Log.h"
#include "foundation/Utf16.h"

namespace lumesca {
namespace {

// Absorbs rounding in the summed advances, so a line that exactly fills the width is not
// shortened.
constexpr double kReachTolerance = 1e-9;

bool takesNoRoomAtLineEnd(char32_t character) {
    return character == U' ' || character == U'\t' || character == U'\n' || character == U'\u00A0';
}

}  // namespace

TQRichTextTypesetter::TQRichTextTypesetter(const ui::AttributedString& text, const ui::Font& defaultFont) {
    // Converted once: cutting each run out of the UTF-8 text would convert all of it for every run.
    const std::u16string units = Utf16::fromUtf8(text.string());
    for (const auto& run : text.runs()) {
        const ui::Font font = run.attributes.font.value_or(defaultFont);
        // Runs hold whole characters: the string splits them only there.
        const std::size_t first = std::min(run.range.location, units.size());
        const auto runUnits = std::u16string_view(units).substr(first, run.range.length);
        auto runGlyphs = ui::TextMetrics::glyphs(Utf16::toUtf8(runUnits), font, run.range.location);
        const auto& attachment = run.attributes.attachment;
        if (attachment) {
            for (auto& glyph : runGlyphs) {
                // The space's own advance from the font is replaced by the picture's width, and
                // the line height only ever grows.
                glyph.advance = attachment->bounds.width();
                glyph.lineHeight = std::max(attachment->bounds.height(), ui::TextMetrics::lineHeight(font));
            }
        }
        pictures_.insert(pictures_.end(), runGlyphs.size(), attachment.has_value());
        glyphs_.insert(glyphs_.end(), std::make_move_iterator(runGlyphs.begin()),
                       std::make_move_iterator(runGlyphs.end()));
    }
}

double TQRichTextTypesetter::reach(std::size_t firstGlyph, std::size_t endGlyph) const {
    // A picture also sits on a space, so the flag is tested before the character; without it a
    // picture at the line's end would count as having no width.
    while (endGlyph > firstGlyph && !pictures_[endGlyph - 1] &&
           takesNoRoomAtLineEnd(glyphs_[endGlyph - 1].character)) {
        --endGlyph;
    }
    double width = 0;
    for (std::size_t index = firstGlyph; index < endGlyph; ++index) {
        width += glyphs_[index].advance;
    }
    return width;
}

std::vector<TQRichTextTypesetter::Line> TQRichTextTypesetter::lines(double width) const {
    std::vector<Line> lines;
    if (width <= 0) {
        return lines;
    }
    std::size_t start = 0;
    while (start < glyphs_.size()) {
        // The model's suggestion for the rest of the text; after a line was shortened, the rest is laid out
        // again from where that line now ends.
        const auto layout =
            ui::TextMetrics::layout(std::vector<ui::TextMetrics::Glyph>(
                                        glyphs_.begin() + static_cast<std::ptrdiff_t>(start), glyphs_.end()),
                                    width);
        const std::size_t restart = start;
        for (const auto& suggested : layout.lines) {
            const std::size_t first = restart + suggested.firstGlyph;
            const std::size_t suggestedEnd = restart + suggested.endGlyph;
            std::size_t end = suggestedEnd;
            if (end == first) {
                return lines;
            }
            // With a width of 100, letters reaching 90 and a picture 13.2 wide give 103.2, so the
            // picture is dropped from this line and opens the next.
            while (end > first && reach(first, end) > width + kReachTolerance) {
                LOG_DEBUG("self.bounds.size.width = {:f}, lastRunWidth + lastRunPointX = {:f}", width,
                          reach(first, end));
                --end;
            }
            if (end == first) {
                return lines;
            }
            lines.push_back({first, end});
            start = end;
            // The remaining suggestions assumed the old break, so they are discarded and the rest
            // is laid out again.
            if (end != suggestedEnd) {
                break;
            }
        }
        // No line was taken, so another round would repeat the same layout forever.
        if (start == restart) {
            break;
        }
    }
    return lines;
}

}  // namespace lumesca
