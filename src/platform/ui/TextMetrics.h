#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui {

enum class Typeface;  // FontFaces.h

// The one deterministic model of how much room text takes. Every size calculation (Label::sizeThatFits,
// AttributedString::boundingRect, row heights) goes through it, and drawing places every character where it
// puts it, so what is measured is what shows.
//
// Advance of one character, for a font of size s: the advance of the face that draws it, at s (see
// GlyphAdvances: unhinted, no kerning). The faces are Debian's Noto faces (FontFaces.h): "Noto Sans CJK SC"
// Regular, or Bold for bold fonts, for text, Latin letters and digits included, which are proportional
// ("i" is narrower than "m"); "Noto Color Emoji" for characters shown as emoji by default. A character its
// face lacks takes the other kind of face's advance when that one has it, else the face's "missing" glyph's.
// Italic faces and named fonts measure as the system face of their weight. The faces come with the Debian
// packages scripts/install-deps installs, so every machine measures alike; a program that measures text
// without one of them ends, naming the package (GlyphAdvances::shared). Any thread may measure.
// Exceptions, drawn as nothing:
//   - tab: 1.0 s
//   - combining marks, joiners, variation selectors, other format and control characters, line ends: 0
// Line height, a fixed share of the size rather than the faces' own: 1.2 s; a line of mixed fonts takes the
// tallest; lines are separated by the paragraph's extra line spacing, if any. Of the line height, the
// ascender takes 0.95 s above the baseline and the descender 0.25 s below it (given as -0.25 s, as fonts
// report it).
// Wrapping at a width: Latin text breaks between words (a space hangs at the end of its line and does not
// count towards its width); wide characters and emoji may break before and after any of them; a word wider
// than the whole width is broken between characters; "\n" always ends a line. A width of 0 or less means
// no limit. A text of no characters measures 0 x 0.
// Truncating the tail (truncatedTail): the last line keeps the characters that fit before a "…" (U+2026,
// itself measured as above) and drops the spaces before it.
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
        // The glyph of the "…" that truncatedTail put in place of the text left out: not a character of the
        // text, drawn in the style of the first character it replaces (its utf16Index), never as a picture.
        std::optional<std::size_t> ellipsis;
    };

    static double lineHeight(const Font& font);
    static double ascender(const Font& font);
    // Negative: below the baseline.
    static double descender(const Font& font);
    static double advance(char32_t character, const Font& font);
    // Whether the character shows as an emoji picture by default (and so measures as one).
    static bool isEmoji(char32_t character);
    // The face that draws the character in `font`: the emoji face for emoji, else the text face of the
    // font's weight.
    static Typeface typeface(char32_t character, const Font& font);

    // Glyphs of UTF-8 text in one font, for building mixed-font layouts.
    static std::vector<Glyph> glyphs(std::string_view text, const Font& font,
                                     std::size_t firstUtf16Index = 0);

    // Lays out `glyphs` within `maxWidth` (0 or less: unlimited), keeping at most `maxLines` lines
    // (0: all). `emptyLineHeight` is the height of a line holding no glyph (after "\n").
    static Layout layout(std::vector<Glyph> glyphs, double maxWidth, int maxLines = 0, double lineSpacing = 0,
                         double emptyLineHeight = 0);

    // A layout made without a line limit, laid out again after an edit: `edited` holds the edited glyphs
    // (numbered as in the edited text) and the lines it had before the edit, which changed nothing before
    // glyph `firstChanged`. Lines are broken again only from the last line the edit cannot have moved, so an
    // edit near the end of a long text costs about a line; the result is the layout of the edited glyphs.
    static Layout relayout(Layout edited, std::size_t firstChanged, double maxWidth, double lineSpacing = 0,
                           double emptyLineHeight = 0);
    // The height the first `glyphCount` glyphs of a layout made without a line limit take laid out alone (the
    // text before a caret), breaking again only the lines that cutting the rest off can change.
    static double heightOfFirst(const Layout& whole, std::size_t glyphCount, double maxWidth,
                                double lineSpacing = 0, double emptyLineHeight = 0);

    // `layout` with its last line ending in "…" when text was left out of it: lines dropped past its last
    // one, or a last line wider than `maxWidth` (a layout without a width limit is one long line). That line
    // runs on to the end of its paragraph and keeps as many characters as fit before the "…" within
    // `maxWidth`; the "…" is in the font `fontAt` gives for the UTF-16 index of the first character left out.
    // Unchanged when nothing was left out or `maxWidth` is 0 or less.
    static Layout truncatedTail(Layout layout, double maxWidth,
                                const std::function<Font(std::size_t utf16Index)>& fontAt);

    // The size plain text takes in one font.
    static Size measure(std::string_view text, const Font& font, double maxWidth = 0, int maxLines = 0,
                        double lineSpacing = 0);
    // The width of text on one line, however long.
    static double singleLineWidth(std::string_view text, const Font& font);
};

}  // namespace ui
