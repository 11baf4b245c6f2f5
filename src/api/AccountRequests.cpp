#include "api/AccountRequests.h"

#include <utility>

#include "platform/net/HttpClient.h"

namespace lumesca {

AccountRequests::AccountRequests(AccountLeftover what)
    : cancelledWithTheAccount_(
          AccountLeftovers::shared().whenAccountEnds(what, underWay_, &UnderWay::cancelAll)) {}

std::shared_ptr<AccountRequests::Running> AccountRequests::take(std::function<void()> tidyWhenCancelled) {
    const RequestOwner owner = RequestOwner::now();
    if (!owner.endsWithTheAccount()) {
        return nullptr;
    }
    // The list keeps only what is under way: ended requests are swept out as it grows.
    auto& running = underWay_->running;
    if (running.size() >= 2 * underWay_->sweptSize + 16) {
        std::erase_if(running, [](const std::weak_ptr<Running>& request) { return request.expired(); });
        underWay_->sweptSize = running.size();
    }
    auto request = std::make_shared<Running>(Running{owner, nullptr, 0, std::move(tidyWhenCancelled)});
    running.push_back(request);
    return request;
}

void AccountRequests::sent(const std::shared_ptr<Running>& running, net::HttpClient& client,
                           net::RequestId id) {
    if (running) {
        running->client = &client;
        running->id = id;
    }
}

void AccountRequests::UnderWay::cancelAll() {
    std::vector<std::weak_ptr<Running>> ending;
    ending.swap(running);
    for (const auto& weak : ending) {
        const auto request = weak.lock();
        if (!request) {
            continue;
        }
        // One that another part of the same ending sent already belongs to the next session and stays.
        if (request->owner.stillWanted()) {
            running.push_back(weak);
        } else if (request->client && request->client->cancel(request->id) && request->tidyWhenCancelled) {
            request->tidyWhenCancelled();
        }
    }
    sweptSize = running.size();
}

}  // namespace lumesca
