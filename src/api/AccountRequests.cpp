#include "api/AccountRequests.h"

#include <utility>

#include "platform/net/HttpClient.h"

namespace lumesca {

AccountRequests::AccountRequests(AccountLeftover what)
    : cancelledWithTheAccount_(AccountLeftovers::shared().whenAccountEnds(what, [this] { cancelAll(); })) {}

std::shared_ptr<AccountRequests::Running> AccountRequests::take(std::function<void()> tidyWhenCancelled) {
    const RequestOwner owner = RequestOwner::now();
    if (!owner.endsWithTheAccount()) {
        return nullptr;
    }
    // The list keeps only what is under way: ended requests are swept out as it grows.
    if (running_.size() >= 2 * sweptSize_ + 16) {
        std::erase_if(running_, [](const std::weak_ptr<Running>& request) { return request.expired(); });
        sweptSize_ = running_.size();
    }
    auto request = std::make_shared<Running>(Running{owner, nullptr, 0, std::move(tidyWhenCancelled)});
    running_.push_back(request);
    return request;
}

void AccountRequests::sent(const std::shared_ptr<Running>& running, net::HttpClient& client,
                           net::RequestId id) {
    if (running) {
        running->client = &client;
        running->id = id;
    }
}

void AccountRequests::cancelAll() {
    std::vector<std::weak_ptr<Running>> running;
    running.swap(running_);
    for (const auto& weak : running) {
        const auto request = weak.lock();
        if (!request) {
            continue;
        }
        // One that another part of the same ending sent already belongs to the next session and stays.
        if (request->owner.stillWanted()) {
            running_.push_back(weak);
        } else if (request->client && request->client->cancel(request->id) && request->tidyWhenCancelled) {
            request->tidyWhenCancelled();
        }
    }
    sweptSize_ = running_.size();
}

}  // namespace lumesca
