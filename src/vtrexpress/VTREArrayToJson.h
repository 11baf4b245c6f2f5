#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vtre {

// The array as compact JSON: no white space between tokens, the keys of every object in ascending order,
// texts other than ASCII written as themselves (UTF-8) rather than escaped. Bytes of a text that are not
// UTF-8 are written as U+FFFD, as reading them into text on the phone would. Nothing when `array` is not an
// array.
std::optional<std::string> vtre_toJSONString(const nlohmann::json& array);
// The same for values that keep their keys in the order they were read (property lists).
std::optional<std::string> vtre_toJSONString(const nlohmann::ordered_json& array);

}  // namespace vtre
