#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Whether a gateway reply reports success: "result" reads "1" or "ret" reads "0", as text or number.
bool isReplySuccess(const nlohmann::json& reply);

}  // namespace lumesca
