#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "vtrexpress/VTREDataToJson.h"

namespace vtre {

// The dictionary as pretty-printed JSON bytes; empty bytes when it is no dictionary or cannot be written as
// JSON (a number that is not finite, a text that is not UTF-8).
VTREData vtre_JSONData(const nlohmann::json& dictionary);
// Those bytes as text: the empty text when the dictionary cannot be written.
std::string vtre_JSONString(const nlohmann::json& dictionary);

}  // namespace vtre
