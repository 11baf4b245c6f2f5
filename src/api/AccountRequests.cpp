#include "api/AccountRequests.h"

#include "foundation/AccountScope.h"
#include "platform/net/HttpClient.h"

namespace lumesca {

AccountRequests::AccountRequests(AccountLeftover what)
    : cancelledWithTheAccount_(AccountLeftovers::shared().whenAccountEnds(what, [this] { cancelAll(); })) {}

std::shared_ptr<AccountRequests::Running> AccountRequests::take() {
    if (!RequestOwner::now().endsWithTheAccount()) {
        return nullptr;
    }
    // The list keeps only what is under way: ended requests are swept out as it grows.
    if (running_.size() >= 2 * sweptSize_ + 16) {
        std::erase_if(running_, [](const std::weak_ptr<Running>& request) { return request.expired(); });
        sweptSize_ = running_.size();
    }
    auto request = std::make_shared<Running>();
    running_.push_back(request);
    return request;
}

void AccountRequests::sent(const std::shared_ptr<Running>& running, net::HttpClient& client,
                           net::RequestId id) {
    if (running) {
        *running = {&client, id};
    }
}

void AccountRequests::cancelAll() {
    std::vector<std::weak_ptr<Running>> running;
    running.swap(running_);
    sweptSize_ = 0;
    for (const auto& weak : running) {
        if (const auto request = weak.lock(); request && request->client) {
            request->client->cancel(request->id);
        }
    }
}

}  // namespace lumesca
