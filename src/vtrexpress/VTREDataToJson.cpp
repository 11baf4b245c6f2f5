/*
 * Turns bytes into a JSON value through the platform's bounded parser. Both functions share one
 * parse; rejected input gives an empty optional and a warning that carries only the byte count.
 */
#include "vtrexpress/VTREDataToJson.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/os/BoundedJson.h"

namespace vtre {

std::optional<nlohmann::json> vtre_JSONObject(std::span<const std::uint8_t> data) {
    auto parsed =
        os::parseBoundedJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!parsed) {
        spdlog::warn("vtre: {} bytes are not JSON", data.size());
    }
    return parsed;
}

std::optional<nlohmann::json> vtre_mJSONObject(std::span<const std::uint8_t> data) {
    return vtre_JSONObject(data);
}

}  // namespace vtre
