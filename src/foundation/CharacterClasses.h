#pragma once

#include <cstddef>
#include <string_view>

#include <unicode/umachine.h>

// The two kinds of blank the text utilities trim and test for, and reading runs of a class of characters.
// For foundation's sources only.
namespace lumesca::CharacterClasses {

// Unicode space separators and the tab; line breaks are not spaces.
bool isSpace(UChar32 character);
// Spaces, line and paragraph separators, and the control line breaks U+000A to U+000D and U+0085.
bool isSpaceOrLineBreak(UChar32 character);

// The number of bytes at the start of the text that are whole characters of the class (a malformed byte is
// of none). Texts longer than ICU reads at once are read up to that length.
std::size_t leadingLength(std::string_view text, bool (*inClass)(UChar32));
// The text without the characters of the class at both ends.
std::string_view trim(std::string_view text, bool (*inClass)(UChar32));

}  // namespace lumesca::CharacterClasses
