#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are UTF-8, but lengths, positions and cuts are counted in UTF-16 code units, as on the phone:
// a limit of 10 characters there means 10 units, and an emoji outside the basic plane takes two. These
// helpers are the one place that counts and cuts; a cut never lands inside a surrogate pair.
namespace lumesca::Utf16 {

// Malformed UTF-8 becomes U+FFFD, one per maximal bad subsequence.
std::u16string fromUtf8(std::string_view text);
// A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view units);

// The text's length in UTF-16 units.
std::size_t length(std::string_view text);

bool isLeadSurrogate(char16_t unit);
bool isTrailSurrogate(char16_t unit);

// `index` moved back to the start of the character it falls in, so that it never splits a pair.
std::size_t characterStart(std::u16string_view units, std::size_t index);

// At most `maxUnits` units of whole characters from the front of the text.
std::string prefix(std::string_view text, std::size_t maxUnits);

}  // namespace lumesca::Utf16
