#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"
#include "widgets/TQRichTextBaseRun.h"

namespace lumesca {

// Breaks the rich-text label's prepared text into the lines it draws within a width. The text model
// suggests each line; characters that would still stand past the right edge (a picture at the end of a
// line, which is not a space that may hang there) are taken off that line and begin the next. When not one
// character of a line fits, the lines found so far are all there is.
class TQRichTextTypesetter {
  public:
    struct Line {
        std::size_t firstGlyph = 0;
        std::size_t endGlyph = 0;
    };

    TQRichTextTypesetter(const ui::AttributedString& text, const ui::Font& defaultFont);

    const std::vector<ui::TextMetrics::Glyph>& glyphs() const { return glyphs_; }
    std::vector<Line> lines(double width) const;

  private:
    // How far the line's drawn characters reach: trailing spaces and line breaks take no room.
    double reach(std::size_t firstGlyph, std::size_t endGlyph) const;

    std::vector<ui::TextMetrics::Glyph> glyphs_;
    std::vector<bool> pictures_;  // per glyph: whether it holds a picture's room
};

}  // namespace lumesca
