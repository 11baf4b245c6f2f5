#include "vtrexpress/VTREArrayToJson.h"

#include <nlohmann/json.hpp>

namespace vtre {

std::optional<std::string> vtre_toJSONString(const nlohmann::json& array) {
    if (!array.is_array()) {
        return std::nullopt;
    }
    // nlohmann::json keeps object keys sorted, so dumping it writes them in ascending order.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vtre
