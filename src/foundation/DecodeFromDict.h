#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Older decoding aids kept beside the data-object getters.
namespace lumesca {

// The entry at the key when the value is a map (the JSON null entry included); nothing otherwise.
std::optional<nlohmann::json> objectFrom_Forkey(const nlohmann::json& value, std::string_view key);

// The entry's "%@" text form; the empty text when there is no entry or the form is "<null>".
std::string fromDict_Forkey(const nlohmann::json& value, std::string_view key);

}  // namespace lumesca
