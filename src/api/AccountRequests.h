#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/AccountLeftovers.h"
#include "foundation/AccountScope.h"
#include "platform/net/Transport.h"

namespace net {
class HttpClient;
}

namespace lumesca {

// The requests a client has under way for the account logged in, cancelled when that account ends. Their
// replies would be dropped anyway (RequestOwner); cancelling stops the work behind them, an upload still
// sending or a download still writing into the user's folder, so none of it runs on for the next person.
// A request sent unbound is not kept.
//
// A request counts as under way while its completion holds the Running taken for it. It goes before the
// clients its requests were sent through. Main thread only; a completion may let go of its Running on any
// thread.
class AccountRequests {
  public:
    struct Running {
        RequestOwner owner;
        net::HttpClient* client = nullptr;
        net::RequestId id = 0;
        // Tidies what the request claimed before it was sent (the empty file a download will fill), which
        // its completion would have tidied: a cancelled request's completion never runs.
        std::function<void()> tidyWhenCancelled;
    };

    explicit AccountRequests(AccountLeftover what);
    AccountRequests(const AccountRequests&) = delete;
    AccountRequests& operator=(const AccountRequests&) = delete;

    // For a request about to be sent, for its completion to hold: nothing when it is sent unbound.
    std::shared_ptr<Running> take(std::function<void()> tidyWhenCancelled = {});
    // The request `running` was taken for has been given `id` by `client`.
    static void sent(const std::shared_ptr<Running>& running, net::HttpClient& client, net::RequestId id);

  private:
    struct UnderWay {
        std::vector<std::weak_ptr<Running>> running;
        std::size_t sweptSize = 0;

        void cancelAll();
    };

    std::shared_ptr<UnderWay> underWay_ = std::make_shared<UnderWay>();
    AccountLeftovers::Registration cancelledWithTheAccount_;
};

}  // namespace lumesca
