#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Whether an account-road reply reports success: "result" reads "1" or "ret" reads "0", as text or number.
bool isAccountReplySuccess(const nlohmann::json& reply);

// The stricter rule some older screens keep: "ret" is the number 0 (the text "0" does not count).
bool isNumericRetZero(const nlohmann::json& reply);

}  // namespace lumesca
