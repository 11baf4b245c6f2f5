#pragma once

#include <optional>
#include <string_view>

#include "foundation/AccountPresses.h"

namespace lumesca {

// The press of changing an app's grant (an order, an unsubscribe): one at a time per app for the account,
// however often its authorisation or detail page is opened anew; a second order would be a second grant, or a
// second charge. None while one is out.
inline std::optional<OnePress::Press> pressToChangeAppGrant(std::string_view appId) {
    return AccountPresses::shared().press("app grant", appId);
}

}  // namespace lumesca
