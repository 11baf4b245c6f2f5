/*
 * Measures and cuts UTF-8 text by UTF-16 positions in two ways. Most helpers convert the whole
 * text to an ICU string, clamp the range and convert the result back, so their cost grows with the
 * text. The position helpers and encodingOf instead step over the UTF-8 bytes with stepAt and copy
 * nothing. Both ways count an ill-formed sequence as one unit, so that their indices agree.
 */
#include "platform/ui/Utf16Text.h"

#include <algorithm>
#include <cstdint>

#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace ui::utf16 {
namespace {

// ICU puts U+FFFD in place of ill-formed bytes, so text that goes through here and back through
// toUtf8 comes out well-formed, not necessarily byte for byte the same.
icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Moves `index` back to the start of the character it falls in.
int32_t startOfCharacter(const icu::UnicodeString& text, int32_t index) {
    // For "a" followed by a surrogate pair at 1 and 2, index 2 becomes 1. The start and the end of
    // the text are boundaries already, and a lone trail unit stays where it is.
    if (index > 0 && index < text.length() && U16_IS_TRAIL(text.charAt(index)) &&
        U16_IS_LEAD(text.charAt(index - 1))) {
        return index - 1;
    }
    return index;
}

// Moves `index` forward to the end of the character it falls in.
int32_t endOfCharacter(const icu::UnicodeString& text, int32_t index) {
    if (index > 0 && index < text.length() && U16_IS_TRAIL(text.charAt(index)) &&
        U16_IS_LEAD(text.charAt(index - 1))) {
        return index + 1;
    }
    return index;
}

struct Bounds {
    int32_t start;
    int32_t end;
};

// With a pair at 1 and 2, {2, 1} widens to start 1 and end 3, while the empty {2, 0} becomes start
// 1 and end 1.
Bounds clampedWhole(const icu::UnicodeString& text, TextRange range) {
    const auto size = static_cast<std::size_t>(text.length());
    const std::size_t start = std::min(range.location, size);
    // The length is limited to what remains before it is added, so a huge one cannot overflow: {3,
    // max} in 5 units ends at 5.
    const std::size_t end = std::min(start + std::min(range.length, size - start), size);
    const int32_t first = startOfCharacter(text, static_cast<int32_t>(start));
    // An insertion point inside a pair moves to its start rather than swallowing the character.
    return {first, end == start ? first : endOfCharacter(text, static_cast<int32_t>(end))};
}

// The character at `offset` (not the end): its UTF-16 units and the offset after it.
struct Utf16Step {
    std::size_t units;
    std::size_t next;
    bool wellFormed;
};

// `offset` must lie before the end. U8_NEXT moves on by at least one byte even over ill-formed
// input, so loops built on this finish.
Utf16Step stepAt(std::string_view text, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto next = static_cast<int32_t>(offset);
    UChar32 character = 0;
    U8_NEXT(bytes, next, static_cast<int32_t>(text.size()), character);
    // An ill-formed sequence stands for one replacement character, a single unit.
    return {character < 0 ? 1u : static_cast<std::size_t>(U16_LENGTH(character)),
            static_cast<std::size_t>(next), character >= 0};
}

// A character boundary before `at` (not the start), found by looking back to a byte that starts a sequence:
// no sequence, ill-formed or not, runs over such a byte, so the characters from there are those of the text.
Position previousBoundary(std::string_view text, Position at) {
    std::size_t offset = at.offset - 1;
    while (offset > 0 && U8_IS_TRAIL(static_cast<std::uint8_t>(text[offset]))) {
        --offset;
    }
    std::size_t units = 0;
    // The bytes stepped back over may hold more than one ill-formed sequence, so the units are
    // summed step by step. For a four-byte character ending at {2, 4} the result is {0, 0}.
    for (std::size_t walked = offset; walked < at.offset;) {
        const Utf16Step step = stepAt(text, walked);
        units += step.units;
        walked = step.next;
    }
    return {at.index - units, offset};
}

}  // namespace

std::size_t length(std::string_view text) {
    return static_cast<std::size_t>(toUnicode(text).length());
}

TextRange wholeCharacters(std::string_view text, TextRange range) {
    const auto bounds = clampedWhole(toUnicode(text), range);
    return {static_cast<std::size_t>(bounds.start), static_cast<std::size_t>(bounds.end - bounds.start)};
}

std::string substring(std::string_view text, TextRange range) {
    const auto unicode = toUnicode(text);
    const auto bounds = clampedWhole(unicode, range);
    // The temporary substring shares the buffer of `unicode`, so it is converted while that is
    // still in scope.
    return toUtf8(unicode.tempSubStringBetween(bounds.start, bounds.end));
}

std::string prefix(std::string_view text, std::size_t units) {
    const auto unicode = toUnicode(text);
    const auto end = static_cast<int32_t>(std::min(units, static_cast<std::size_t>(unicode.length())));
    // The end moves back, never forward, to keep within `units`: "a" and a pair cut at 2 gives
    // "a".
    return toUtf8(unicode.tempSubStringBetween(0, startOfCharacter(unicode, end)));
}

std::string replace(std::string_view text, TextRange range, std::string_view replacement) {
    auto unicode = toUnicode(text);
    const auto bounds = clampedWhole(unicode, range);
    unicode.replaceBetween(bounds.start, bounds.end, toUnicode(replacement));
    return toUtf8(unicode);
}

std::size_t utf8Offset(std::string_view text, std::size_t index) {
    const auto unicode = toUnicode(text);
    const auto end = static_cast<int32_t>(std::min(index, static_cast<std::size_t>(unicode.length())));
    return toUtf8(unicode.tempSubStringBetween(0, startOfCharacter(unicode, end))).size();
}

TextRange find(std::string_view text, std::string_view needle, std::size_t from) {
    const auto unicode = toUnicode(text);
    // Checked before the cast to int32_t, so a `from` too large for it never reaches indexOf.
    if (from > static_cast<std::size_t>(unicode.length())) {
        return TextRange::notFound();
    }
    const auto target = toUnicode(needle);
    const int32_t at = unicode.indexOf(target, static_cast<int32_t>(from));
    // An empty needle counts as absent.
    if (at < 0 || target.isEmpty()) {
        return TextRange::notFound();
    }
    return {static_cast<std::size_t>(at), static_cast<std::size_t>(target.length())};
}

Position characterStart(std::string_view text, std::size_t index, Position known) {
    Position at = known;
    // Going back may overshoot, as previousBoundary can cross several ill-formed sequences; the
    // forward walk below makes up for it. A position with index above 0 also has an offset above
    // 0, which previousBoundary needs.
    while (at.index > index) {
        at = previousBoundary(text, at);
    }
    while (at.offset < text.size()) {
        const Utf16Step step = stepAt(text, at.offset);
        // Stops before the character that covers `index`: with "a" and a pair, index 2 stops at
        // {1, 1}, as 1 + 2 is past 2.
        if (at.index + step.units > index) {
            break;
        }
        at = {at.index + step.units, step.next};
    }
    return at;
}

Position nextCharacter(std::string_view text, Position start) {
    if (start.offset >= text.size()) {
        return start;
    }
    const Utf16Step step = stepAt(text, start.offset);
    return {start.index + step.units, step.next};
}

Encoding encodingOf(std::string_view text) {
    Encoding encoding;
    for (std::size_t offset = 0; offset < text.size();) {
        const Utf16Step step = stepAt(text, offset);
        encoding.length += step.units;
        // Once false it stays false, but the walk goes on so that the length covers the whole
        // text.
        encoding.wellFormed = encoding.wellFormed && step.wellFormed;
        offset = step.next;
    }
    return encoding;
}

}  // namespace ui::utf16
