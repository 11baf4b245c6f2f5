#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vtre {

// Bytes, as the SDK's JSON conversions take and give them (texts are std::string).
using VTREData = std::vector<std::uint8_t>;

// The bytes parsed as JSON, any value at the top, nesting held to the platform's bound; nothing, after a
// console message, when they are not JSON.
std::optional<nlohmann::json> vtre_JSONObject(std::span<const std::uint8_t> data);
// The same parse. The name stays for callers that want containers they may change: a value returned here
// is the caller's own, to change or not.
std::optional<nlohmann::json> vtre_mJSONObject(std::span<const std::uint8_t> data);

}  // namespace vtre
