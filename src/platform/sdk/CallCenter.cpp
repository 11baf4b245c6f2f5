/*
 * Keeps a process-wide list of weak references to call centres and sends each reported call change
 * to them through the main loop. receive() updates a centre's list of calls first and then runs
 * its handler, so currentCalls() is already up to date there.
 */
#include "platform/sdk/CallCenter.h"

#include <algorithm>
#include <utility>

#include "platform/os/RunLoop.h"

namespace sdk {
namespace {

// The call centres alive now; the telephony service reports to each of them.
std::vector<std::weak_ptr<CallCenter>>& liveCallCenters() {
    static std::vector<std::weak_ptr<CallCenter>> centres;
    return centres;
}

}  // namespace

CallCenter::CallCenter(Token) {}

CallCenter::~CallCenter() = default;

std::shared_ptr<CallCenter> CallCenter::create() {
    auto centre = std::make_shared<CallCenter>(Token{});
    auto& centres = liveCallCenters();
    // Expired entries are cleared only here, so the list may hold dead centres until the next
    // create().
    std::erase_if(centres, [](const std::weak_ptr<CallCenter>& held) { return held.expired(); });
    centres.push_back(centre);
    return centre;
}

void CallCenter::receive(const Call& call) {
    const auto found = std::find_if(calls_.begin(), calls_.end(),
                                    [&call](const Call& held) { return held.callId == call.callId; });
    // A disconnect for an unknown call leaves the list alone but still reaches the handler.
    if (call.state == CallState::Disconnected) {
        if (found != calls_.end()) {
            calls_.erase(found);
        }
    } else if (found != calls_.end()) {
        // Updated in place, which keeps the calls in the order they began.
        found->state = call.state;
    } else {
        calls_.push_back(call);
    }
    if (handler_) {
        // A copy: the handler may replace itself.
        const auto handler = handler_;
        handler(call);
    }
}

void CallCenter::deliverCallEvent(const Call& call) {
    for (const auto& held : liveCallCenters()) {
        os::dispatch_main([held, call] {
            // A centre destroyed before its task runs is skipped.
            if (auto centre = held.lock()) {
                centre->receive(call);
            }
        });
    }
}

void CallCenter::placeCall(const std::string& callId) {
    for (const auto state : {CallState::Dialing, CallState::Connected, CallState::Disconnected}) {
        deliverCallEvent({callId, state});
    }
}

}  // namespace sdk
