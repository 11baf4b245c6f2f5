#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "api/ApiTypes.h"

namespace lumesca {

// Callbacks of the joining screens' requests. Each holds its screen weakly: a reply that arrives after the
// user left the screen does nothing.
template <class Screen>
SuccessBlock joinClassFlowReply(const std::shared_ptr<Screen>& screen,
                                void (Screen::*handler)(const nlohmann::json& reply)) {
    return [weak = std::weak_ptr<Screen>(screen), handler](const nlohmann::json& reply) {
        if (const auto strong = weak.lock()) {
            ((*strong).*handler)(reply);
        }
    };
}

template <class Screen>
FailedBlock joinClassFlowFailure(const std::shared_ptr<Screen>& screen, void (Screen::*handler)()) {
    return [weak = std::weak_ptr<Screen>(screen), handler](const ApiOperationPtr&, const ApiError&) {
        if (const auto strong = weak.lock()) {
            ((*strong).*handler)();
        }
    };
}

}  // namespace lumesca
