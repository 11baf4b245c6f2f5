#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/os/RunLoop.h"

namespace lumesca {

// Whether one request is on its way, for whatever must wait for it (a footer, a button). It is out from
// `begin()` until its reply is handled (`Handle::end()`) or every copy of its handle is gone: a reply that
// is dropped never comes back to say so, and nothing may stay waiting for it. Beginning anew replaces what
// was out, and a handle of the earlier request then ends nothing.
//
// Begin and ask on the main thread. A handle may end, or be let go, on any thread: a cancelled request's
// callbacks are destroyed where its transfer ends; what was to run when it ended then runs on the main loop.
class InFlight {
    struct State {
        std::uint64_t begun = 0;            // main thread only
        std::atomic<std::uint64_t> out{0};  // the serial of the request on its way, 0 when none is
    };

    // Ends its request's time out once: when its reply is handled, or at the latest when it goes.
    class Ending {
      public:
        Ending(std::weak_ptr<State> state, std::uint64_t serial, std::function<void()> whenEnded)
            : state_(std::move(state)), serial_(serial), whenEnded_(std::move(whenEnded)) {}
        Ending(const Ending&) = delete;
        Ending& operator=(const Ending&) = delete;
        ~Ending() { end(); }

        void end() const {
            const auto state = state_.lock();
            auto expected = serial_;
            if (!state || !state->out.compare_exchange_strong(expected, 0) || !whenEnded_) {
                return;  // replaced, forgotten or ended already: nothing of this request waits any more
            }
            if (os::isMainThread()) {
                whenEnded_();
            } else {
                os::dispatch_main(whenEnded_);
            }
        }

      private:
        const std::weak_ptr<State> state_;
        const std::uint64_t serial_;
        const std::function<void()> whenEnded_;
    };

  public:
    // One request's claim on being out. Copy it into each of the request's callbacks.
    class Handle {
      public:
        // The reply was handled: the request is no longer out, unless a newer one has begun since.
        void end() const { ending_->end(); }

      private:
        friend class InFlight;
        explicit Handle(std::shared_ptr<const Ending> ending) : ending_(std::move(ending)) {}

        std::shared_ptr<const Ending> ending_;
    };

    InFlight() = default;
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

    // `whenEnded` runs once, when this request stops being out (not when a newer one replaced it).
    Handle begin(std::function<void()> whenEnded = {}) {
        const auto serial = ++state_->begun;
        state_->out = serial;
        return Handle(std::make_shared<const Ending>(state_, serial, std::move(whenEnded)));
    }
    bool isOut() const { return state_->out != 0; }
    // Nothing is out from now on (what was out is no longer waited for); its handles end nothing.
    void forget() { state_->out = 0; }

  private:
    const std::shared_ptr<State> state_ = std::make_shared<State>();
};

// `handler(owner, args...)` wrapped to run only while `owner` lives and `wanted()` holds; `first()` runs at
// every call before that, whether or not the handler runs (a reply that came has ended its wait either way).
template <typename Owner, typename First, typename Wanted, typename Handler>
auto bindToLivingOwner(std::weak_ptr<Owner> owner, First first, Wanted wanted, Handler handler) {
    return [owner = std::move(owner), first = std::move(first), wanted = std::move(wanted),
            handler = std::move(handler)](auto&&... args) {
        first();
        const auto held = owner.lock();
        if (held && wanted()) {
            handler(*held, std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace lumesca
