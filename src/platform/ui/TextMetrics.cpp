#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/ui/GlyphAdvances.h"

namespace ui {
namespace {

enum class CharacterClass { Wide, Emoji, Narrow, Punctuation, Space, Tab, Newline, ZeroWidth };

CharacterClass classify(char32_t character) {
    const auto c = static_cast<UChar32>(character);
    if (c == '\n' || c == 0x2028 || c == 0x2029) {
        return CharacterClass::Newline;
    }
    if (c == '\t') {
        return CharacterClass::Tab;
    }
    if (c == ' ' || c == 0xA0) {
        return CharacterClass::Space;
    }
    if (c < 0x80) {
        if (u_isalnum(c)) {
            return CharacterClass::Narrow;
        }
        return c < 0x20 || c == 0x7F ? CharacterClass::ZeroWidth : CharacterClass::Punctuation;
    }
    const auto category = u_charType(c);
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR ||
        category == U_CONTROL_CHAR) {
        return CharacterClass::ZeroWidth;
    }
    if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION)) {
        return CharacterClass::Emoji;
    }
    const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) {
        return CharacterClass::Wide;
    }
    if (u_isspace(c)) {
        return CharacterClass::Space;
    }
    return u_ispunct(c) ? CharacterClass::Punctuation : CharacterClass::Narrow;
}

constexpr char32_t kTextMetricsEllipsis = 0x2026;

// The advance of a character of a known class, in `font`, from the faces' advances.
double textMetricsAdvance(const GlyphAdvances& advances, char32_t character, CharacterClass kind,
                          const Font& font) {
    switch (kind) {
        case CharacterClass::Newline:
        case CharacterClass::ZeroWidth:
            return 0;
        case CharacterClass::Tab:
            return font.pointSize();
        case CharacterClass::Emoji:
            return advances.em(Typeface::Emoji, character) * font.pointSize();
        case CharacterClass::Wide:
        case CharacterClass::Narrow:
        case CharacterClass::Punctuation:
        case CharacterClass::Space:
            break;
    }
    return advances.em(font.isBold() ? Typeface::Bold : Typeface::Regular, character) * font.pointSize();
}

bool isWordCharacter(char32_t character) {
    const auto kind = classify(character);
    return kind == CharacterClass::Narrow || kind == CharacterClass::Punctuation ||
           kind == CharacterClass::ZeroWidth;
}

bool isSpace(char32_t character) {
    const auto kind = classify(character);
    return kind == CharacterClass::Space || kind == CharacterClass::Tab;
}

// A full-width comma, full stop or colon, a closing bracket and the like never starts a line on a phone:
// it goes with what stands before it. (Narrow punctuation already belongs to the word it follows.)
bool keepsToWhatPrecedes(char32_t character) {
    if (classify(character) != CharacterClass::Wide) {
        return false;
    }
    switch (u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_LINE_BREAK)) {
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_EXCLAMATION:
        case U_LB_INFIX_NUMERIC:
        case U_LB_NONSTARTER:
            return true;
        default:
            return false;
    }
}

// One past the marks that do not start a line from `end` on (with the marks that follow each), up to `limit`.
std::size_t pastWhatKeepsToIt(const std::vector<TextMetrics::Glyph>& glyphs, std::size_t end, std::size_t limit) {
    while (end < limit && keepsToWhatPrecedes(glyphs[end].character)) {
        ++end;
        while (end < limit && classify(glyphs[end].character) == CharacterClass::ZeroWidth) {
            ++end;
        }
    }
    return end;
}

// Builds lines one glyph run at a time, from glyph `start` (where a line starts) up to glyph `end`.
class LineBreaker {
  public:
    LineBreaker(const std::vector<TextMetrics::Glyph>& glyphs, double maxWidth, std::size_t start,
                std::size_t end)
        : glyphs_(glyphs),
          maxWidth_(maxWidth),
          end_(std::min(end, glyphs.size())),
          current_{start, start, 0, 0, 0},
          // Text that ends on a line end ends on an empty line.
          pendingEmptyLine_(start > 0 && classify(glyphs[start - 1].character) == CharacterClass::Newline) {}

    std::vector<TextMetrics::Line> run() {
        std::size_t index = current_.firstGlyph;
        while (index < end_) {
            const char32_t character = glyphs_[index].character;
            if (classify(character) == CharacterClass::Newline) {
                current_.endGlyph = index + 1;
                finishLine(index + 1);
                pendingEmptyLine_ = true;
                ++index;
            } else if (isSpace(character)) {
                current_.endGlyph = index + 1;
                trailingSpace_ += glyphs_[index].advance;
                ++index;
            } else {
                const std::size_t end = wordEnd(index);
                placeWord(index, end);
                index = end;
            }
        }
        if (current_.endGlyph > current_.firstGlyph || pendingEmptyLine_) {
            finishLine(current_.endGlyph);
        }
        return std::move(lines_);
    }

  private:
    std::size_t wordEnd(std::size_t start) const {
        if (!isWordCharacter(glyphs_[start].character)) {
            // A wide character or emoji stands alone, with the marks that follow it.
            std::size_t end = start + 1;
            while (end < end_ && classify(glyphs_[end].character) == CharacterClass::ZeroWidth) {
                ++end;
            }
            return pastWhatKeepsToIt(glyphs_, end, end_);
        }
        std::size_t end = start;
        while (end < end_ && isWordCharacter(glyphs_[end].character)) {
            ++end;
        }
        return pastWhatKeepsToIt(glyphs_, end, end_);
    }

    double widthOf(std::size_t start, std::size_t end) const {
        double width = 0;
        for (std::size_t i = start; i < end; ++i) {
            width += glyphs_[i].advance;
        }
        return width;
    }

    bool fits(double width) const {
        return maxWidth_ <= 0 || current_.width + trailingSpace_ + width <= maxWidth_ + 1e-9;
    }
    bool lineHasContent() const { return current_.width > 0 || current_.endGlyph > current_.firstGlyph; }

    void placeWord(std::size_t start, std::size_t end) {
        const double width = widthOf(start, end);
        if (fits(width)) {
            append(start, end, width);
            return;
        }
        if (lineHasContent()) {
            finishLine(start);
        }
        if (fits(width)) {
            append(start, end, width);
            return;
        }
        // Wider than a whole line: break between characters, at least one per line.
        for (std::size_t i = start; i < end; ++i) {
            const double advance = glyphs_[i].advance;
            if (!fits(advance) && current_.width > 0) {
                finishLine(i);
            }
            append(i, i + 1, advance);
        }
    }

    void append(std::size_t start, std::size_t end, double width) {
        current_.width += trailingSpace_ + width;
        trailingSpace_ = 0;
        current_.endGlyph = end;
        for (std::size_t i = start; i < end; ++i) {
            current_.height = std::max(current_.height, glyphs_[i].lineHeight);
        }
    }

    void finishLine(std::size_t nextStart) {
        for (std::size_t i = current_.firstGlyph; i < current_.endGlyph; ++i) {
            current_.height = std::max(current_.height, glyphs_[i].lineHeight);
        }
        lines_.push_back(current_);
        current_ = TextMetrics::Line{nextStart, nextStart, 0, 0, 0};
        trailingSpace_ = 0;
        pendingEmptyLine_ = false;
    }

    const std::vector<TextMetrics::Glyph>& glyphs_;
    const double maxWidth_;
    const std::size_t end_;
    std::vector<TextMetrics::Line> lines_;
    TextMetrics::Line current_;
    double trailingSpace_ = 0;
    bool pendingEmptyLine_ = false;
};

// Whether glyph `index` starts what the breaker places whole: a word, a wide character or emoji with the
// marks after it, a space or a line end.
bool startsToken(const std::vector<TextMetrics::Glyph>& glyphs, std::size_t index) {
    if (index == 0) {
        return true;
    }
    if (keepsToWhatPrecedes(glyphs[index].character)) {
        // It goes with what precedes it, unless a space or a line end does.
        std::size_t before = index - 1;
        while (before > 0 && classify(glyphs[before].character) == CharacterClass::ZeroWidth) {
            --before;
        }
        const char32_t previous = glyphs[before].character;
        return isSpace(previous) || classify(previous) == CharacterClass::Newline;
    }
    if (!isWordCharacter(glyphs[index].character)) {
        return true;
    }
    // A word character after marks belongs to what those marks follow.
    std::size_t before = index - 1;
    while (before > 0 && classify(glyphs[before].character) == CharacterClass::ZeroWidth) {
        --before;
    }
    const auto kind = classify(glyphs[before].character);
    if (kind == CharacterClass::Wide || kind == CharacterClass::Emoji) {
        // A wide character or emoji takes the marks after it; what follows them starts anew.
        return classify(glyphs[index].character) != CharacterClass::ZeroWidth;
    }
    // A word goes on over marks; right after a space or a line end, one starts.
    return before + 1 == index && !isWordCharacter(glyphs[before].character);
}

// One past the last glyph of what starts at `index` (see startsToken).
std::size_t tokenEnd(const std::vector<TextMetrics::Glyph>& glyphs, std::size_t index) {
    const char32_t character = glyphs[index].character;
    if (isSpace(character) || classify(character) == CharacterClass::Newline) {
        return index + 1;
    }
    std::size_t end = index + 1;
    if (!isWordCharacter(character)) {
        while (end < glyphs.size() && classify(glyphs[end].character) == CharacterClass::ZeroWidth) {
            ++end;
        }
        return pastWhatKeepsToIt(glyphs, end, glyphs.size());
    }
    while (end < glyphs.size() && isWordCharacter(glyphs[end].character)) {
        ++end;
    }
    return pastWhatKeepsToIt(glyphs, end, glyphs.size());
}

// The last line that glyphs from `limit` on cannot change: breaking lines from its start gives the lines
// breaking from the text's start would. Such a line starts on what the breaker places whole and that ends
// before `limit`, so neither the placing of it nor any line before it looked at a glyph from `limit` on.
std::size_t lineToBreakFrom(const TextMetrics::Layout& layout, std::size_t limit) {
    for (std::size_t line = layout.lines.size(); line-- > 1;) {
        const std::size_t start = layout.lines[line].firstGlyph;
        if (start < limit && startsToken(layout.glyphs, start) && tokenEnd(layout.glyphs, start) < limit) {
            return line;
        }
    }
    return 0;
}

// The y of the line after line `line - 1` (0 for the first).
double textMetricsNextLineY(const std::vector<TextMetrics::Line>& lines, std::size_t line) {
    return line == 0 ? 0 : lines[line - 1].y + lines[line - 1].height;
}

// The width of the widest line before line `first`. When a line from `first` on was not the widest, the
// layout's width is that of one before it, and a long text is not gone through again.
double widestLineBefore(const TextMetrics::Layout& layout, std::size_t first) {
    double widestFrom = 0;
    for (std::size_t index = first; index < layout.lines.size(); ++index) {
        widestFrom = std::max(widestFrom, layout.lines[index].width);
    }
    if (widestFrom < layout.size.width) {
        return layout.size.width;
    }
    double widest = 0;
    for (std::size_t index = 0; index < first && index < layout.lines.size(); ++index) {
        widest = std::max(widest, layout.lines[index].width);
    }
    return widest;
}

// Places lines from `first` on one under the other, after the ones before it, the widest of which is
// `widestBefore` wide.
void placeLinesFrom(TextMetrics::Layout& layout, std::size_t first, double widestBefore, double lineSpacing,
                    double emptyLineHeight) {
    double y = textMetricsNextLineY(layout.lines, first);
    for (std::size_t index = first; index < layout.lines.size(); ++index) {
        auto& line = layout.lines[index];
        if (line.height <= 0) {
            line.height = emptyLineHeight;
        }
        if (index > 0) {
            y += lineSpacing;
        }
        line.y = y;
        y += line.height;
        widestBefore = std::max(widestBefore, line.width);
    }
    layout.size = {widestBefore, y};
}

}  // namespace

double TextMetrics::lineHeight(const Font& font) {
    return font.pointSize() * 1.2;
}

double TextMetrics::ascender(const Font& font) {
    return font.pointSize() * 0.95;
}

double TextMetrics::descender(const Font& font) {
    return font.pointSize() * -0.25;
}

double TextMetrics::advance(char32_t character, const Font& font) {
    return textMetricsAdvance(GlyphAdvances::shared(), character, classify(character), font);
}

bool TextMetrics::isEmoji(char32_t character) {
    return classify(character) == CharacterClass::Emoji;
}

Typeface TextMetrics::typeface(char32_t character, const Font& font) {
    if (isEmoji(character)) {
        return Typeface::Emoji;
    }
    return font.isBold() ? Typeface::Bold : Typeface::Regular;
}

std::vector<TextMetrics::Glyph> TextMetrics::glyphs(std::string_view text, const Font& font,
                                                    std::size_t firstUtf16Index) {
    std::vector<Glyph> out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    std::size_t utf16Index = firstUtf16Index;
    const double height = lineHeight(font);
    const GlyphAdvances& advances = GlyphAdvances::shared();
    while (offset < size) {
        UChar32 c = 0;
        U8_NEXT(bytes, offset, size, c);
        if (c < 0) {
            c = 0xFFFD;
        }
        const auto character = static_cast<char32_t>(c);
        out.push_back({character, textMetricsAdvance(advances, character, classify(character), font), height,
                       utf16Index});
        utf16Index += U16_LENGTH(c);
    }
    return out;
}

TextMetrics::Layout TextMetrics::layout(std::vector<Glyph> glyphs, double maxWidth, int maxLines,
                                        double lineSpacing, double emptyLineHeight) {
    Layout result;
    result.glyphs = std::move(glyphs);
    if (result.glyphs.empty()) {
        return result;
    }
    result.lines = LineBreaker(result.glyphs, maxWidth, 0, result.glyphs.size()).run();
    if (maxLines > 0 && result.lines.size() > static_cast<std::size_t>(maxLines)) {
        result.lines.resize(static_cast<std::size_t>(maxLines));
    }
    placeLinesFrom(result, 0, 0, lineSpacing, emptyLineHeight);
    return result;
}

TextMetrics::Layout TextMetrics::relayout(Layout edited, std::size_t firstChanged, double maxWidth,
                                          double lineSpacing, double emptyLineHeight) {
    edited.ellipsis.reset();
    if (edited.glyphs.empty()) {
        return layout({}, maxWidth, 0, lineSpacing, emptyLineHeight);
    }
    const std::size_t from = lineToBreakFrom(edited, firstChanged);
    const std::size_t start = from < edited.lines.size() ? edited.lines[from].firstGlyph : 0;
    auto lines = LineBreaker(edited.glyphs, maxWidth, start, edited.glyphs.size()).run();
    const double widestBefore = widestLineBefore(edited, from);
    edited.lines.resize(from);
    edited.lines.insert(edited.lines.end(), lines.begin(), lines.end());
    placeLinesFrom(edited, from, widestBefore, lineSpacing, emptyLineHeight);
    return edited;
}

double TextMetrics::heightOfFirst(const Layout& whole, std::size_t glyphCount, double maxWidth,
                                  double lineSpacing, double emptyLineHeight) {
    if (glyphCount >= whole.glyphs.size()) {
        return whole.size.height;
    }
    if (glyphCount == 0) {
        return 0;
    }
    const std::size_t from = lineToBreakFrom(whole, glyphCount);
    const std::size_t start = from < whole.lines.size() ? whole.lines[from].firstGlyph : 0;
    double y = textMetricsNextLineY(whole.lines, from);
    std::size_t index = from;
    for (const auto& line : LineBreaker(whole.glyphs, maxWidth, start, glyphCount).run()) {
        if (index++ > 0) {
            y += lineSpacing;
        }
        y += line.height > 0 ? line.height : emptyLineHeight;
    }
    return y;
}

TextMetrics::Layout TextMetrics::truncatedTail(Layout layout, double maxWidth,
                                               const std::function<Font(std::size_t utf16Index)>& fontAt) {
    if (maxWidth <= 0 || layout.lines.empty()) {
        return layout;
    }
    auto& glyphs = layout.glyphs;
    Line& last = layout.lines.back();
    if (last.endGlyph >= glyphs.size() && last.width <= maxWidth + 1e-9) {
        return layout;
    }
    std::size_t paragraphEnd = last.firstGlyph;
    while (paragraphEnd < glyphs.size() &&
           classify(glyphs[paragraphEnd].character) != CharacterClass::Newline) {
        ++paragraphEnd;
    }
    // The "…" is styled as the first character that does not fit on the line as it is.
    std::size_t overflow = last.firstGlyph;
    for (double width = 0; overflow < paragraphEnd; ++overflow) {
        width += glyphs[overflow].advance;
        if (width > maxWidth + 1e-9) {
            break;
        }
    }
    const std::size_t styledAt =
        std::min(overflow == paragraphEnd ? last.endGlyph : overflow, glyphs.size() - 1);
    const std::size_t utf16Index = glyphs[styledAt].utf16Index;
    const Font font = fontAt(utf16Index);
    const Glyph ellipsis{kTextMetricsEllipsis, advance(kTextMetricsEllipsis, font), lineHeight(font),
                         utf16Index};

    std::size_t kept = last.firstGlyph;
    double width = 0;
    while (kept < paragraphEnd && width + glyphs[kept].advance + ellipsis.advance <= maxWidth + 1e-9) {
        width += glyphs[kept].advance;
        ++kept;
    }
    while (kept > last.firstGlyph && isSpace(glyphs[kept - 1].character)) {
        --kept;
    }
    glyphs.resize(kept);
    glyphs.push_back(ellipsis);
    last.endGlyph = glyphs.size();
    last.width = 0;
    last.height = 0;
    for (std::size_t index = last.firstGlyph; index < glyphs.size(); ++index) {
        last.width += glyphs[index].advance;
        last.height = std::max(last.height, glyphs[index].lineHeight);
    }
    layout.ellipsis = kept;
    layout.size.height = last.y + last.height;
    layout.size.width = 0;
    for (const auto& line : layout.lines) {
        layout.size.width = std::max(layout.size.width, line.width);
    }
    return layout;
}

Size TextMetrics::measure(std::string_view text, const Font& font, double maxWidth, int maxLines,
                          double lineSpacing) {
    return layout(glyphs(text, font), maxWidth, maxLines, lineSpacing, lineHeight(font)).size;
}

double TextMetrics::singleLineWidth(std::string_view text, const Font& font) {
    double width = 0;
    for (const auto& glyph : glyphs(text, font)) {
        width += glyph.advance;
    }
    return width;
}

}  // namespace ui
