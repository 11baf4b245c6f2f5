#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/InFlight.h"

namespace lumesca {

// One press at a time for a button that sends: a press while its request is out is ignored. The request
// is out until its reply is handled or its callbacks are gone (the reply was dropped: its screen closed,
// its account left), so a lost reply never leaves the button dead. A press let go late never frees a newer
// press. Keep one as a member next to the button; main thread only.
//
//     const auto press = praising_.press();
//     if (!press) return;
//     send(..., press->bind(weak, [](Row& row, const nlohmann::json& reply) { ... }), ...);
class OnePress {
  public:
    class Press {
      public:
        // The reply was handled: the button takes presses again.
        void end() const { handle_.end(); }

        // `handler(owner, args...)` wrapped so that the press ends when it is called, and the handler then
        // runs while `owner` lives. Bind each of the request's callbacks (success and failure) this way.
        template <typename Owner, typename Handler>
        auto bind(std::weak_ptr<Owner> owner, Handler handler) const {
            return bindToLivingOwner(
                std::move(owner), [handle = handle_] { handle.end(); }, [] { return true; },
                std::move(handler));
        }
        template <typename Owner, typename Handler>
        auto bind(const std::shared_ptr<Owner>& owner, Handler handler) const {
            return bind(std::weak_ptr<Owner>(owner), std::move(handler));
        }

      private:
        friend class OnePress;
        explicit Press(InFlight::Handle handle) : handle_(std::move(handle)) {}

        InFlight::Handle handle_;
    };

    // The press to carry in the request's callbacks; none while an earlier press's request is out.
    // `whenFree` runs once when this press's request is over, handled or dropped (to enable the button
    // again).
    std::optional<Press> press(std::function<void()> whenFree = {}) {
        if (out_.isOut()) {
            return std::nullopt;
        }
        return Press(out_.begin(std::move(whenFree)));
    }
    bool isOut() const { return out_.isOut(); }

  private:
    InFlight out_;
};

}  // namespace lumesca
