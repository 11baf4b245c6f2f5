#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "halyard/OstraRequest.h"

namespace halyard {

// What a failed request's completion receives (it carries nothing more).
struct TGRPCError {};

// One request waiting for its publish and its acknowledgement in the session.
struct TGRPCRequest {
    // (token, 0, an error on failure or nothing on success)
    using Completion = std::function<void(std::int32_t token, std::int64_t value, const std::optional<TGRPCError>& error)>;
    using QuickAck = std::function<void()>;

    std::set<std::int64_t> respondsToMessageIds;  // ids given to addRespondMessageId
    bool requiresCompletion = false;
    bool cancelled = false;
    bool confirmed = false;
    std::int32_t testCount = 0;
    std::int32_t requestClass = 0;
    std::int32_t token = 0;
    std::int32_t runningMessageSeqNo = 0;
    std::int32_t serverFailureCount = 0;
    std::shared_ptr<OstraRequest> rawRequest;
    Completion completionBlock;
    QuickAck quickAckBlock;
    std::int64_t runningMessageId = 0;
    double runningStartTime = 0;  // when the kit handed the request over, on the process clock
    double publishedAt = 0;       // when a client last took it to send, on the process clock
    double runningMinStartTime = 0;

    void addRespondMessageId(std::int64_t messageId) { respondsToMessageIds.insert(messageId); }
    bool respondsToMessageId(std::int64_t messageId) const {
        return messageId == runningMessageId || respondsToMessageIds.contains(messageId);
    }
};

}  // namespace halyard
