#include "account/ReplyWait.h"

#include <utility>

#include "foundation/AccountLeftovers.h"

namespace lumesca {

struct ReplyWait::State {
    std::function<void()> endQuietly;
    // The wait holds itself until it is over, whatever becomes of the callbacks that keep a copy of it.
    std::shared_ptr<State> heldUntilOver;
    AccountLeftovers::Registration endedWithTheAccount;

    void over() {
        endQuietly = nullptr;
        const auto released = std::move(endedWithTheAccount);
        const auto letGo = std::move(heldUntilOver);
    }

    void endedWithItsAccount() {
        const auto endQuietlyNow = endQuietly;
        over();
        if (endQuietlyNow) {
            endQuietlyNow();
        }
    }
};

ReplyWait::ReplyWait(std::function<void()> endQuietly) : state_(std::make_shared<State>()) {
    state_->endQuietly = std::move(endQuietly);
    state_->heldUntilOver = state_;
    state_->endedWithTheAccount = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::ReplyWaits, state_, &State::endedWithItsAccount);
}

void ReplyWait::replied() const {
    state_->over();
}

}  // namespace lumesca
