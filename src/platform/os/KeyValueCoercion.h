#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace os {

// How a value of a server dictionary becomes the type of the field it fills. Each answers nothing when
// the value cannot stand for that type; absent keys and nulls never reach these (they leave a field as it
// was).

// Text: a string as it is; a whole number as its decimal digits ("12"); any other number in its shortest
// exact form ("12.7"); true and false as "1" and "0". Arrays and objects are not text.
std::optional<std::string> textFromValue(const nlohmann::json& value);

// A whole number: a number, cut towards zero when it has a fraction; true and false as 1 and 0; a string
// that spells a number as a whole (spaces around it allowed: " 42", "12.7", "-3", "1e3"). Numbers out of
// range and strings that spell none ("", "abc", "12abc") are not whole numbers.
std::optional<std::int64_t> integerFromValue(const nlohmann::json& value);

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
