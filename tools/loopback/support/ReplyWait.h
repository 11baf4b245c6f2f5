#pragma once

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "support/RealTimeWait.h"

namespace lumesca::test {

// The reply of one client request, once it came; nothing when the request failed or `orUntil` came true
// first. `request` is handed the success and failure callbacks that the client's request code takes.
template <class Request>
std::optional<nlohmann::json> awaitReply(Request request, const std::function<bool()>& orUntil = {}) {
    std::optional<nlohmann::json> reply;
    bool failed = false;
    request([&reply](const nlohmann::json& answer) { reply = answer; },
            [&failed](const auto& /*operation*/, const auto& /*error*/) { failed = true; });
    runMainLoopUntil([&] { return reply || failed || (orUntil && orUntil()); });
    return reply;
}

}  // namespace lumesca::test
