#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace os {

// How a value of a server dictionary becomes the type of the field it fills. Each answers nothing when
// the value cannot stand for that type; absent keys and nulls never reach these (they leave a field as it
// was).

// Text: a string as it is; a whole number as its decimal digits ("12"); any other number in its shortest
// exact form ("12.7"); true and false as "1" and "0". Arrays and objects are not text.
std::optional<std::string> textFromValue(const nlohmann::json& value);

// How much of a text a number has to fill: the whole of it, spaces around it aside (the mapper's rule:
// "12abc" spells no number), or only its start, white space before it skipped, as the phone reads a
// number out of a reply's text ("12abc" is 12).
enum class NumberInText { Whole, Leading };

// A whole number, the one conversion of numbers from outside (replies, pushes, property lists, page
// scripts) into integers: an integer as it is; a real cut towards zero; true and false as 1 and 0; a
// string that spells a number by `rule` (" 42", "+5", "-3", "12.7", "1e3"). The digits of a string without
// an exponent are read as an integer, never through a real, so an id beyond 2^53 keeps its last digit.
// Nothing for whatever stands for no whole number in the 64-bit range: reals and strings beyond it (1e300,
// "1e300", 2^63), infinities and not-a-number ("inf", "nan"), strings that spell no number ("", "abc"),
// null, arrays and objects. A real is never cast to an integer it does not fit.
std::optional<std::int64_t> integerFromValue(const nlohmann::json& value,
                                             NumberInText rule = NumberInText::Whole);
// The same for a string.
std::optional<std::int64_t> integerFromText(std::string_view text, NumberInText rule);

// A real number: as integerFromValue, without the cut.
std::optional<double> realFromValue(const nlohmann::json& value);

// A truth value: true and false; a number, true when not zero; a string that spells a number, the same; the
// strings "true" and "yes" (any case) and "false" and "no".
std::optional<bool> booleanFromValue(const nlohmann::json& value);

// The assignments the mapper makes, one per supported field type. Each returns whether it changed the field.
bool assignFromValue(std::string& field, const nlohmann::json& value);
bool assignFromValue(std::optional<std::string>& field, const nlohmann::json& value);
bool assignFromValue(int& field, const nlohmann::json& value);
bool assignFromValue(std::int64_t& field, const nlohmann::json& value);
bool assignFromValue(std::optional<std::int64_t>& field, const nlohmann::json& value);
bool assignFromValue(double& field, const nlohmann::json& value);
bool assignFromValue(std::optional<double>& field, const nlohmann::json& value);
bool assignFromValue(bool& field, const nlohmann::json& value);
// Taken as it is, whatever its kind (ids that may be numbers or text, nested lists kept for later).
bool assignFromValue(nlohmann::json& field, const nlohmann::json& value);

}  // namespace os
