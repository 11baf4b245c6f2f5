#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vtre {

// The text parsed as JSON, as vtre_JSONObject of its UTF-8 bytes; nothing, after the console message "It is
// not in UTF-8 encoding!", when the text is not UTF-8.
std::optional<nlohmann::json> vtre_JSONObject(std::string_view text);

}  // namespace vtre
