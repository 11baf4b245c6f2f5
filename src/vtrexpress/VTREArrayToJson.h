#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "vtrexpress/VTREDataToJson.h"

namespace vtre {

// The array as compact JSON: no white space between tokens, the keys of every object in ascending order,
// texts other than ASCII written as themselves (UTF-8) rather than escaped. Bytes of a text that are not
// UTF-8 are written as U+FFFD, as reading them into text on the phone would. Nothing when `array` is not an
// array.
std::optional<std::string> vtre_toJSONString(const nlohmann::json& array);
// The same for values that keep their keys in the order they were read (property lists).
std::optional<std::string> vtre_toJSONString(const nlohmann::ordered_json& array);

// The array as pretty-printed JSON text (bytes); nothing when it is no array or cannot be written as JSON
// (a number that is not finite, a text that is not UTF-8).
std::optional<std::string> vtre_toReadableJSONString(const nlohmann::json& array);
std::optional<VTREData> vtre_toJSONData(const nlohmann::json& array);

}  // namespace vtre
