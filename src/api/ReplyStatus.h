#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Whether a gateway reply reports success: "result" reads "1" or "ret" reads "0", as text or number.
bool isReplySuccess(const nlohmann::json& reply);

// The server's own text of a refusal ("msg"), empty when the reply carries none or null.
std::string replyRefusalText(const nlohmann::json& reply);

}  // namespace lumesca
