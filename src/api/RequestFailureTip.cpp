/*
 * Logs the failure's status and message, and returns nothing but the screen's tip.
 */
#include "api/RequestFailureTip.h"

#include "foundation/Log.h"

namespace lumesca {

std::string requestFailureTip(const ApiError& error, std::string_view screenTip) {
    LOG_INFO("a request failed (status {}): {}", error.status, error.message);
    return std::string(screenTip);
}

}  // namespace lumesca
