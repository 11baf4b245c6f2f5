/*
 * Parses JSON text by checking that it is UTF-8, then handing its bytes to the overload that takes
 * a byte span.
 */
#include "vtrexpress/VTREStringToJson.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>

#include "vtrexpress/VTREDataToJson.h"
#include "vtrexpress/VTREUtf8.h"

namespace vtre {

std::optional<nlohmann::json> vtre_JSONObject(std::string_view text) {
    if (!isUtf8Text(text)) {
        spdlog::warn("It is not in UTF-8 encoding!");
        return std::nullopt;
    }
    // The span views the caller's characters without copying them.
    return vtre_JSONObject(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vtre
