#pragma once

// What HttpConnctionManager keeps behind its header: its HTTP clients and the record of one request on its
// way. For the manager's own sources.

#include <memory>
#include <string>

#include "api/AccountRequests.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyDecoder.h"
#include "foundation/AccountScope.h"
#include "platform/net/HttpClient.h"
#include "platform/os/DispatchQueue.h"

namespace lumesca {

struct HttpConnctionManager::Clients {
    // Replies are decoded here. Declared first so that it outlives the clients, whose destruction cancels
    // every request that could still hand it a reply.
    std::unique_ptr<os::DispatchQueue> processing;
    // Form posts and the signed uploads: at most 10 at once.
    std::unique_ptr<net::HttpClient> queued;
    // GETs, downloads and the uploads on a client of their own: not held back by the queue.
    std::unique_ptr<net::HttpClient> direct;
    // What the clients have under way for the account logged in, cancelled when it ends.
    AccountRequests forTheAccount{AccountLeftover::ApiRequests};

    static constexpr std::size_t kDirectLimit = 64;

    explicit Clients(const std::shared_ptr<net::Transport>& transport)
        : processing(std::make_unique<os::DispatchQueue>("api.processing")),
          queued(makeClient(transport)),
          direct(makeClient(transport)) {
        queued->setMaxConcurrentRequests(net::HttpClient::kDefaultMaxConcurrentRequests);
        direct->setMaxConcurrentRequests(kDirectLimit);
    }

  private:
    // Over libcurl unless a test gave a transport.
    static std::unique_ptr<net::HttpClient> makeClient(const std::shared_ptr<net::Transport>& transport) {
        return transport ? std::make_unique<net::HttpClient>(transport) : std::make_unique<net::HttpClient>();
    }
};

struct HttpConnctionManager::Pending {
    std::shared_ptr<ApiOperation> operation;
    ExpiryRule rule = ExpiryRule::None;
    ReplyForm form = ReplyForm::Decoded;
    ReplyDecoder::TopLevel topLevel = ReplyDecoder::TopLevel::ContainersOnly;
    bool reportsOperation = true;
    std::string callersUrl;
    // Taken as the request is sent, unless the caller took it as it built the request.
    std::optional<std::string> sessionToken;
    // Taken as the request is made: its reply, success or failure, is dropped once that account has left.
    RequestOwner owner = RequestOwner::now();
    SuccessBlock success;
    FailedBlock failure;
};

}  // namespace lumesca
