/*
 * Sorts Unicode code points into two classes of blank and strips runs of a class from UTF-8 text.
 * The class is passed as a function pointer; trim finds the front with leadingLength, then walks
 * back from the end by whole code points.
 */
#include "foundation/CharacterClasses.h"

#include <algorithm>
#include <limits>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace lumesca::CharacterClasses {

bool isSpace(UChar32 character) {
    // ICU types the tab as a control character, not a space separator, so it is named separately.
    return character == U'\t' || u_charType(character) == U_SPACE_SEPARATOR;
}

bool isSpaceOrLineBreak(UChar32 character) {
    if ((character >= 0x09 && character <= 0x0D) || character == 0x85) {
        return true;
    }
    const int8_t type = u_charType(character);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

std::size_t leadingLength(std::string_view text, bool (*inClass)(UChar32)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length =
        static_cast<int32_t>(std::min<std::size_t>(text.size(), std::numeric_limits<int32_t>::max()));
    int32_t at = 0;
    while (at < length) {
        int32_t next = at;
        UChar32 character = 0;
        U8_NEXT(bytes, next, length, character);
        if (character < 0 || !inClass(character)) {
            break;
        }
        // Advanced only after the tests, so the character that stops the loop is not counted.
        at = next;
    }
    return static_cast<std::size_t>(at);
}

std::string_view trim(std::string_view text, bool (*inClass)(UChar32)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());

    const auto begin = static_cast<int32_t>(leadingLength(text, inClass));
    int32_t end = length;
    // The front is the lower bound, so text that is all blank gives an empty view. For "  a "
    // begin is 2 and end drops from 4 to 3, leaving "a".
    while (end > begin) {
        int32_t previous = end;
        UChar32 character = 0;
        U8_PREV(bytes, begin, previous, character);
        if (!inClass(character)) {
            break;
        }
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace lumesca::CharacterClasses
