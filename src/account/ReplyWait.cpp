#include "account/ReplyWait.h"

#include <utility>

#include "foundation/AccountLeftovers.h"

namespace lumesca {

struct ReplyWait::State {
    std::function<void()> endQuietly;
    // Holds the state it was registered with: let go once the wait is over.
    AccountLeftovers::Registration endedWithTheAccount;

    void over() {
        endQuietly = nullptr;
        const auto released = std::move(endedWithTheAccount);
    }
};

ReplyWait::ReplyWait(std::function<void()> endQuietly) : state_(std::make_shared<State>()) {
    state_->endQuietly = std::move(endQuietly);
    state_->endedWithTheAccount =
        AccountLeftovers::shared().whenAccountEnds(AccountLeftover::ReplyWaits, [state = state_] {
            const auto endQuietly = state->endQuietly;
            state->over();
            if (endQuietly) {
                endQuietly();
            }
        });
}

void ReplyWait::replied() const {
    state_->over();
}

}  // namespace lumesca
