#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Whether a campaign or event reply reports success: the text form of "result" is "1", or else the text
// form of "ret" is "0" (so the number 1 and the text "1" both count). Every campaign reply handler judges
// by this one rule.
bool isCampaignReplySuccess(const nlohmann::json& reply);

}  // namespace lumesca
