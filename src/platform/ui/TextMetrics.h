#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui {

// The one deterministic model of how much room text takes. Every size calculation (Label::sizeThatFits,
// AttributedString::boundingRect, row heights) goes through it, so measured sizes are the same on every
// machine and grow predictably with the text.
//
// Advance of one character, for a font of size s:
//   - wide characters (CJK ideographs, kana, hangul, full-width forms and punctuation):  1.0 s
//   - emoji (characters shown as emoji by default):                                      1.2 s
//   - ASCII letters and digits, and other narrow letters:   0.5 s (bold 0.55 s)
//   - ASCII punctuation and symbols:                         0.3 s (bold 0.33 s)
//   - space:                                                 0.25 s; tab: 1.0 s
//   - combining marks, joiners, variation selectors, other format and control characters: 0
// Italic faces measure as their upright face.
// Line height: 1.2 s; a line of mixed fonts takes the tallest; lines are separated by the paragraph's
// extra line spacing, if any. Of the line height, the ascender takes 0.95 s above the baseline and the
// descender 0.25 s below it (given as -0.25 s, as fonts report it).
// Wrapping at a width: Latin text breaks between words (a space hangs at the end of its line and does not
// count towards its width); wide characters and emoji may break before and after any of them; a word wider
// than the whole width is broken between characters; "\n" always ends a line. A width of 0 or less means
// no limit. A text of no characters measures 0 x 0.
class TextMetrics {
  public:
    // One laid-out character: its advance, the height of a line holding it, and where it came from.
    struct Glyph {
        char32_t character = 0;
        double advance = 0;
        double lineHeight = 0;
        std::size_t utf16Index = 0;
    };

    struct Line {
        std::size_t firstGlyph = 0;
        std::size_t endGlyph = 0;  // one past the last glyph of the line, trailing spaces included
        double width = 0;          // trailing spaces excluded
        double height = 0;
        double y = 0;
    };

    struct Layout {
        std::vector<Glyph> glyphs;
        std::vector<Line> lines;
        Size size;
    };

    static double lineHeight(const Font& font);
    static double ascender(const Font& font);
    // Negative: below the baseline.
    static double descender(const Font& font);
    static double advance(char32_t character, const Font& font);
    // Whether the character shows as an emoji picture by default (and so measures as one).
    static bool isEmoji(char32_t character);

    // Glyphs of UTF-8 text in one font, for building mixed-font layouts.
    static std::vector<Glyph> glyphs(std::string_view text, const Font& font,
                                     std::size_t firstUtf16Index = 0);

    // Lays out `glyphs` within `maxWidth` (0 or less: unlimited), keeping at most `maxLines` lines
    // (0: all). `emptyLineHeight` is the height of a line holding no glyph (after "\n").
    static Layout layout(std::vector<Glyph> glyphs, double maxWidth, int maxLines = 0, double lineSpacing = 0,
                         double emptyLineHeight = 0);

    // The size plain text takes in one font.
    static Size measure(std::string_view text, const Font& font, double maxWidth = 0, int maxLines = 0,
                        double lineSpacing = 0);
    // The width of text on one line, however long.
    static double singleLineWidth(std::string_view text, const Font& font);
};

}  // namespace ui
