#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The "%@" text form of a reply value: a text as it is; a number in plain decimal (12, 12.7, and 1 or 0
// for booleans); "<null>" for the JSON null; lists and maps as compact JSON.
std::string textForm(const nlohmann::json& value);

// A number's plain decimal text: 12, 12.7 (the shortest text that reads back as the same number).
std::string numberText(const nlohmann::json& number);

}  // namespace lumesca
