#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca::AppCentreReply {

// The reply's "msg" as the screens show it; the empty text when it is missing or null.
std::string message(const nlohmann::json& reply);
// The reply's "data", or null when it has none.
const nlohmann::json& data(const nlohmann::json& reply);

}  // namespace lumesca::AppCentreReply
