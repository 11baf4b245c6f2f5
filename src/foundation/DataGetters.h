#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The getters every data-object decoder reads reply maps through. "Nothing" (an empty optional) is the
// absent value and differs from the empty text and from zero. A value that is not a map reads as a map
// without keys.
namespace lumesca {

// A text as it is ("<null>" included); a number as its decimal text (12 gives "12", 12.7 gives "12.7");
// anything else, the JSON null or a missing key give nothing.
std::optional<std::string> dtoStringForKey(const nlohmann::json& dictionary, std::string_view key);

// One text field of a data object and the key it is read from.
struct DtoTextField {
    std::string_view key;
    std::optional<std::string>* field;
};

// Each field set as dtoStringForKey would set it from its key, in one walk through the map rather than one
// search per key (a long list reply decodes many rows of many fields). `fields` are in ascending key order.
void dtoStringsForKeys(const nlohmann::json& dictionary, std::span<const DtoTextField> fields);

// A number as it is; a text as the value of its leading decimal part (leading blanks skipped; "12abc"
// gives 12, "abc" and "" give 0); anything else, the JSON null or a missing key give nothing.
std::optional<nlohmann::json> dtoNumberForKey(const nlohmann::json& dictionary, std::string_view key);

// The integer a value from outside stands for, read as the phone reads a number out of a reply: an integer
// as it is, a real cut towards zero, true and false as 1 and 0, a text by the number it starts with ("12abc"
// gives 12, "  -4.5e1z" gives -45, "9007199254740993" keeps every digit). Whatever stands for no integer in
// the 64-bit range gives `fallback`: 1e300, "1e300", "inf", "nan", 2^63, a text without a number, null,
// lists and maps. The rules are os::integerFromValue's, with NumberInText::Leading.
std::int64_t integerValueOf(const nlohmann::json& value, std::int64_t fallback);

// integerValueOf of the key's value; a missing key also gives `fallback`.
std::int64_t dtoIntegerForKey(const nlohmann::json& dictionary, std::string_view key, std::int64_t fallback);

// A list as it is; anything else, the JSON null or a missing key give nothing.
std::optional<nlohmann::json> dtoArrayForKey(const nlohmann::json& dictionary, std::string_view key);

// The same list where it lies in `dictionary`, for a decoder that only walks it: null wherever
// dtoArrayForKey gives nothing. A long reply's rows are then not copied before they are decoded.
const nlohmann::json* dtoArrayInPlaceForKey(const nlohmann::json& dictionary, std::string_view key);

}  // namespace lumesca
