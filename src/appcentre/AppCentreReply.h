#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca::AppCentreReply {

// The reply's "msg" as the screens show it; a refusal without one reads "请求失败".
std::string message(const nlohmann::json& reply);
// The reply's "data", or null when it has none.
const nlohmann::json& data(const nlohmann::json& reply);

}  // namespace lumesca::AppCentreReply
