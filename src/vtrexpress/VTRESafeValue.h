#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vtre {

// Typed reads out of a decoded dictionary that never fail on a wrong type: a value is converted only when
// it answers the conversion, otherwise the default (0, false, the empty text, a new empty container) comes
// back. `dictionary` may be any value; anything but an object holds no keys.
//
// A number (true and false included, as 1 and 0) answers every conversion. A text answers the int, bool,
// long long, integer, float and double conversions by the number it starts with, white space before it
// skipped ("  42 apples" is 42, "12.7" is 12 as an integer); it answers none of char, short and long.
// Integers are read by the platform's checked conversion: a value beyond the signed 64-bit range (1e300,
// "99999999999999999999") gives the default, and one within it but beyond a narrower result stops at that
// result's ends.

// A text unchanged, a number as its decimal text (true and false as "1" and "0"); the empty text for a
// missing key, null, an array or a dictionary.
std::string vtre_stringValueForKey(const nlohmann::json& dictionary, std::string_view key);

std::int8_t vtre_charValueForKey(const nlohmann::json& dictionary, std::string_view key);
std::int16_t vtre_shortValueForKey(const nlohmann::json& dictionary, std::string_view key);
std::int32_t vtre_intValueForKey(const nlohmann::json& dictionary, std::string_view key);
std::int64_t vtre_longValueForKey(const nlohmann::json& dictionary, std::string_view key);
std::int64_t vtre_longlongValueForKey(const nlohmann::json& dictionary, std::string_view key);
std::int64_t vtre_integerValueForKey(const nlohmann::json& dictionary, std::string_view key);

// A number: not zero. A text: it starts (after white space) with Y, y, T or t, or with a number whose first
// digit other than zero is 1 to 9 ("+007" is true, "0.5" and "no" are false).
bool vtre_boolValueForKey(const nlohmann::json& dictionary, std::string_view key);

// A text gives the real number it starts with ("12.7kg" is 12.7, "1e3" is 1000); words such as "inf" and
// "nan", and numbers beyond the range of a double, give 0. A number beyond the float range is infinite.
float vtre_floatValueForKey(const nlohmann::json& dictionary, std::string_view key);
double vtre_doubleValueForKey(const nlohmann::json& dictionary, std::string_view key);
// Seconds, read as the double getter reads them.
double vtre_timeIntervalValueForKey(const nlohmann::json& dictionary, std::string_view key);

// The value when it is an array (a dictionary), else a new empty one.
nlohmann::json vtre_arrayValueForKey(const nlohmann::json& dictionary, std::string_view key);
nlohmann::json vtre_dictValueForKey(const nlohmann::json& dictionary, std::string_view key);

// A copy in which every JSON null, at any depth inside dictionaries and arrays, is the empty text; other
// values are taken over unchanged. Anything but a dictionary (an array) gives an empty one.
nlohmann::json vtre_dictionaryByRemoveNULL(const nlohmann::json& dictionary);
nlohmann::json vtre_arrayByRemoveNULL(const nlohmann::json& array);

// The element at `index`, or nothing when the index is not below the count (or `array` is no array).
std::optional<nlohmann::json> vtre_safe_objectAtIndex(const nlohmann::json& array, std::size_t index);

}  // namespace vtre
