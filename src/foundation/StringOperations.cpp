/*
 * Converts UTF-8 text to UTF-16, finds characters there and turns the chosen range of units back
 * into UTF-8. The public searches, cuts and splits share a few helpers, which take half-open
 * ranges and report a miss as kNotFound. makeDictionary builds on the splitter, first at commas
 * and then at colons. No state is kept between calls, so each call converts its text anew.
 */
#include "foundation/StringOperations.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/utf8.h>

#include "foundation/CharacterClasses.h"
#include "foundation/IcuString.h"
#include "foundation/TextLog.h"
#include "foundation/Utf16.h"

namespace lumesca::StringOperations {
namespace {

bool isSurrogate(char16_t unit) {
    return Utf16::isLeadSurrogate(unit) || Utf16::isTrailSurrogate(unit);
}

// Without the surrogate test, half of a pair in the set could match half of a different character
// in the text, and a cut there would leave a broken character.
bool isMember(char16_t unit, std::u16string_view characters) {
    return !isSurrogate(unit) && characters.find(unit) != std::u16string_view::npos;
}

std::size_t firstMemberFrom(std::u16string_view units, std::u16string_view characters, std::size_t start) {
    for (std::size_t index = start; index < units.size(); ++index) {
        if (isMember(units[index], characters)) {
            return index;
        }
    }
    return kNotFound;
}

std::size_t lastMember(std::u16string_view units, std::u16string_view characters) {
    // The index runs one past the unit under test, because an unsigned index could not drop below
    // zero to end the loop.
    for (std::size_t index = units.size(); index > 0; --index) {
        if (isMember(units[index - 1], characters)) {
            return index - 1;
        }
    }
    return kNotFound;
}

std::string unitsToText(std::u16string_view units, std::size_t begin, std::size_t end) {
    // begin may equal the length, which substr accepts; so the text after a match on the last unit
    // is simply empty.
    return Utf16::toUtf8(units.substr(begin, end - begin));
}

std::vector<std::string> splitAt(std::string_view text, std::u16string_view separators) {
    const std::u16string units = Utf16::fromUtf8(text);
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    // In "a,,b" the comma at 1 closes units 0 to 1 ("a"), the comma at 2 closes the empty range 2
    // to 2, and the rest from 3 is added after the loop.
    for (std::size_t index = 0; index < units.size(); ++index) {
        if (isMember(units[index], separators)) {
            pieces.push_back(unitsToText(units, pieceStart, index));
            pieceStart = index + 1;
        }
    }
    // After a final separator pieceStart equals the length, as 2 does for "a,", so no empty piece
    // is added.
    if (pieceStart < units.size()) {
        pieces.push_back(unitsToText(units, pieceStart, units.size()));
    }
    // Callers can count on at least one piece.
    if (pieces.empty()) {
        pieces.emplace_back(text);
    }
    return pieces;
}

std::string lowerCased(std::string_view text) {
    icu::UnicodeString units = IcuString::fromUtf8(text);
    // The root locale keeps the result independent of the device language; Turkish rules would
    // turn "I" into a dotless i.
    units.toLower(icu::Locale::getRoot());
    return IcuString::toUtf8(units);
}

std::string_view withoutSpacesAtEnds(std::string_view text) {
    return CharacterClasses::trim(text, CharacterClasses::isSpace);
}

bool isQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

}  // namespace

std::size_t findFirstAppearanceOf_FromIndex(std::string_view text, char16_t character, std::size_t start) {
    return locationOfFirstAppearanceOfSet_from(text, std::u16string_view(&character, 1), start);
}

std::size_t findLastAppearanceOfSet_ToIndex(std::string_view text, std::u16string_view characters,
                                            std::size_t end) {
    const std::u16string units = Utf16::fromUtf8(text);
    // An end past the last unit is a miss and is not pulled back to the text. The test also keeps
    // end + 1 below from overflowing when kNotFound or a larger value is passed in.
    if (end >= units.size()) {
        return kNotFound;
    }
    // end itself is searched, hence end + 1 units. The view starts at unit 0, so the index found
    // holds for the whole text.
    return lastMember(std::u16string_view(units).substr(0, end + 1), characters);
}

std::size_t locationOfFirstAppearanceOfSet_from(std::string_view text, std::u16string_view characters,
                                                std::size_t start) {
    const std::u16string units = Utf16::fromUtf8(text);
    if (start >= units.size()) {
        return kNotFound;
    }
    return firstMemberFrom(units, characters, start);
}

std::optional<std::string> substringToFirstAppearanceOf(std::string_view text, char16_t character) {
    return substringToFirstAppearanceOfSet_location(text, std::u16string_view(&character, 1), nullptr);
}

std::optional<std::string> substringToFirstAppearanceOfSet(std::string_view text,
                                                           std::u16string_view characters) {
    return substringToFirstAppearanceOfSet_location(text, characters, nullptr);
}

std::optional<std::string> substringToFirstAppearanceOfSet_location(std::string_view text,
                                                                    std::u16string_view characters,
                                                                    std::size_t* location) {
    const std::u16string units = Utf16::fromUtf8(text);
    const std::size_t found = firstMemberFrom(units, characters, 0);
    // Written on a miss as well, so the caller does not go on with an old index.
    if (location) {
        *location = found;
    }
    std::optional<std::string> piece;
    if (found != kNotFound) {
        piece = unitsToText(units, 0, found);
    }
    LUMESCA_TEXT_LOG_DEBUG("substringToFirstAppearanceOfSet location:{}, {}", found,
                           piece.value_or("(null)"));
    return piece;
}

std::optional<std::string> substringFromFirstAppearanceOf(std::string_view text, char16_t character) {
    const std::u16string units = Utf16::fromUtf8(text);
    const std::size_t found = firstMemberFrom(units, std::u16string_view(&character, 1), 0);
    if (found == kNotFound) {
        return std::nullopt;
    }
    // The character itself is left out: "a=b=c" cut at '=' gives "b=c".
    return unitsToText(units, found + 1, units.size());
}

std::string substringFromLastAppearanceOf(std::string_view text, char16_t character) {
    const std::u16string units = Utf16::fromUtf8(text);
    const std::size_t found = lastMember(units, std::u16string_view(&character, 1));
    if (found == kNotFound) {
        return {};
    }
    return unitsToText(units, found + 1, units.size());
}

std::string substringToLastAppearanceOf(std::string_view text, char16_t character) {
    const std::u16string units = Utf16::fromUtf8(text);
    const std::size_t found = lastMember(units, std::u16string_view(&character, 1));
    if (found == kNotFound) {
        return {};
    }
    // found + 1 keeps the character: in "a/b/c" the last '/' is at 3, and units 0 to 3 give
    // "a/b/".
    return unitsToText(units, 0, found + 1);
}

std::optional<std::string> substringFromFirstAppearanceOf_ToFirstAppearanceOf_FromIndex_LastLocation(
    std::string_view text, char16_t opening, char16_t closing, std::size_t start, std::size_t* lastLocation) {
    // Each failing exit goes through here, so lastLocation is reset together with the empty
    // result.
    const auto fail = [&]() -> std::optional<std::string> {
        if (lastLocation) {
            *lastLocation = kNotFound;
        }
        return std::nullopt;
    };
    // Equal characters would make both searches stop at the same unit, with nothing between them.
    if (opening == closing) {
        return fail();
    }
    const std::u16string units = Utf16::fromUtf8(text);
    if (start >= units.size()) {
        return fail();
    }
    // Both searches start at `start`: a closing character before the first opening one gives nothing.
    const std::size_t open = firstMemberFrom(units, std::u16string_view(&opening, 1), start);
    const std::size_t close = firstMemberFrom(units, std::u16string_view(&closing, 1), start);
    if (open == kNotFound || close == kNotFound || close <= open) {
        return fail();
    }
    if (lastLocation) {
        *lastLocation = close;
    }
    // For "x(ab)y" from 0, open is 1 and close is 4, so units 2 and 3 give "ab" and lastLocation
    // is 4.
    return unitsToText(units, open + 1, close);
}

std::vector<std::string> seperateByCharacter(std::string_view text, char16_t separator) {
    return splitAt(text, std::u16string_view(&separator, 1));
}

std::vector<std::string> seperateByCharacters(std::string_view text, std::u16string_view separators) {
    return splitAt(text, separators);
}

bool isSubstringOf_CaseSensitive(std::string_view text, std::string_view other, bool caseSensitive) {
    // find would report an empty text as present at position 0, so it is ruled out first.
    if (text.empty()) {
        return false;
    }
    if (caseSensitive) {
        return other.find(text) != std::string_view::npos;
    }
    return lowerCased(other).find(lowerCased(text)) != std::string::npos;
}

std::optional<std::map<std::string, std::string>> makeDictionary(std::string_view text) {
    // Seven units is the least that can pass the checks below: two braces, a two-unit key, a colon
    // and a two-unit value, as in {"":12}.
    if (Utf16::length(text) < 7 || !text.starts_with('{') || !text.ends_with('}')) {
        return std::nullopt;
    }
    std::map<std::string, std::string> pairs;
    for (const std::string& entry : seperateByCharacter(text.substr(1, text.size() - 2), u',')) {
        const std::vector<std::string> parts = seperateByCharacter(entry, u':');
        // One bad entry discards the pairs already read: the caller gets a map of all entries or
        // nothing.
        if (parts.size() != 2) {
            return std::nullopt;
        }
        // A view into parts, valid for this turn of the loop only; the map gets its own copy.
        const std::string_view key = withoutSpacesAtEnds(parts[0]);
        std::string value(withoutSpacesAtEnds(parts[1]));
        if (Utf16::length(key) < 2 || Utf16::length(value) < 2 || !isQuoted(key)) {
            return std::nullopt;
        }
        // An unquoted value (a number) is read as if it had been quoted.
        if (!value.starts_with('"')) {
            value.insert(value.begin(), '"');
        }
        if (!value.ends_with('"')) {
            value.push_back('"');
        }
        // Both ends of the value now hold a quote, so dropping one byte at each end leaves the
        // content: 12 became "12" and comes out as 12. A repeated key keeps its last value.
        pairs.insert_or_assign(std::string(key.substr(1, key.size() - 2)), value.substr(1, value.size() - 2));
    }
    return pairs;
}

bool IsWhiteSpaceString(std::string_view text) {
    return withoutSpacesAtEnds(text).empty();
}

std::string removeBlankSpace(std::string_view text) {
    std::string result(text);
    // Erasing single bytes keeps the UTF-8 intact, since 0x20 never occurs inside a multi-byte
    // character. Tabs and line breaks stay.
    std::erase(result, ' ');
    return result;
}

}  // namespace lumesca::StringOperations
