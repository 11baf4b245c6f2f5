#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Cutting, splitting and testing texts. Positions and lengths are UTF-16 units; a character argument is
// one unit and a character set is the units of a string, any of which matches. A surrogate unit never
// matches, so no cut falls inside a surrogate pair.
namespace lumesca::StringOperations {

// The index meaning "not found": the largest signed 64-bit value.
inline constexpr std::size_t kNotFound = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

std::size_t findFirstAppearanceOf_FromIndex(std::string_view text, char16_t character, std::size_t start);
std::size_t findLastAppearanceOfSet_ToIndex(std::string_view text, std::u16string_view characters,
                                            std::size_t end);
std::size_t locationOfFirstAppearanceOfSet_from(std::string_view text, std::u16string_view characters,
                                                std::size_t start);

// The text before the first occurrence; nothing when there is none.
std::optional<std::string> substringToFirstAppearanceOf(std::string_view text, char16_t character);
std::optional<std::string> substringToFirstAppearanceOfSet(std::string_view text,
                                                           std::u16string_view characters);
// As above; `location`, when given, receives the index of that occurrence or kNotFound.
std::optional<std::string> substringToFirstAppearanceOfSet_location(std::string_view text,
                                                                    std::u16string_view characters,
                                                                    std::size_t* location);
// The text after the first occurrence (empty when it is the last character); nothing when there is none.
std::optional<std::string> substringFromFirstAppearanceOf(std::string_view text, char16_t character);
// The text after the last occurrence; empty when it is the last character or does not occur.
std::string substringFromLastAppearanceOf(std::string_view text, char16_t character);
// The text up to and including the last occurrence; empty when it does not occur.
std::string substringToLastAppearanceOf(std::string_view text, char16_t character);

// The text strictly between the first `opening` and the first `closing` at or after `start`, when both
// occur and the closing one comes later; `lastLocation`, when given, receives the closing index or
// kNotFound. Equal characters give nothing.
std::optional<std::string> substringFromFirstAppearanceOf_ToFirstAppearanceOf_FromIndex_LastLocation(
    std::string_view text, char16_t opening, char16_t closing, std::size_t start, std::size_t* lastLocation);

// The pieces between separators, empty ones included, except that a text ending in a separator gives no
// trailing empty piece; a text giving no piece at all (the empty text) gives a list of itself.
// "a,,b" -> a, "", b; ",a" -> "", a; "a," -> a; "" -> "".
std::vector<std::string> seperateByCharacter(std::string_view text, char16_t separator);
std::vector<std::string> seperateByCharacters(std::string_view text, std::u16string_view separators);

// Whether `text` occurs in `other`; without `caseSensitive` both are lower-cased first. An empty `text`
// gives false.
bool isSubstringOf_CaseSensitive(std::string_view text, std::string_view other, bool caseSensitive);

// The pairs of a flat object text such as {"a":12,"b":"x"}: values are kept as text. Nothing for anything
// else: nested objects or lists, values holding commas or colons, keys without double quotes, keys or
// values shorter than two characters.
std::optional<std::map<std::string, std::string>> makeDictionary(std::string_view text);

// Whether the text is empty or holds only spaces and tabs (line breaks are not spaces).
bool IsWhiteSpaceString(std::string_view text);

// The text without any U+0020 space.
std::string removeBlankSpace(std::string_view text);

}  // namespace lumesca::StringOperations
