#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The stricter rule some older screens keep: "ret" is the number 0 (the text "0" does not count).
bool isNumericRetZero(const nlohmann::json& reply);

}  // namespace lumesca
