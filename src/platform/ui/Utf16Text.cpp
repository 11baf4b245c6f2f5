#include "platform/ui/Utf16Text.h"

#include <algorithm>

#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace ui::utf16 {
namespace {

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

Bounds clampedWhole(const icu::UnicodeString& text, TextRange range) {
    const auto size = static_cast<std::size_t>(text.length());
    const std::size_t start = std::min(range.location, size);
    const std::size_t end = std::min(start + std::min(range.length, size - start), size);
    const int32_t first = startOfCharacter(text, static_cast<int32_t>(start));
    // An insertion point inside a pair moves to its start rather than swallowing the character.
    return {first, end == start ? first : endOfCharacter(text, static_cast<int32_t>(end))};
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
    return toUtf8(unicode.tempSubStringBetween(bounds.start, bounds.end));
}

std::string prefix(std::string_view text, std::size_t units) {
    const auto unicode = toUnicode(text);
    const auto end = static_cast<int32_t>(std::min(units, static_cast<std::size_t>(unicode.length())));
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
    if (from > static_cast<std::size_t>(unicode.length())) {
        return TextRange::notFound();
    }
    const auto target = toUnicode(needle);
    const int32_t at = unicode.indexOf(target, static_cast<int32_t>(from));
    if (at < 0 || target.isEmpty()) {
        return TextRange::notFound();
    }
    return {static_cast<std::size_t>(at), static_cast<std::size_t>(target.length())};
}

}  // namespace ui::utf16
