#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/net/Exchange.h"
#include "platform/net/Transport.h"

namespace net {

// HttpClient's bookkeeping: the queue, the concurrency limit, cancellation, and the hand-over of finished
// exchanges to their completions. Shared with the transport's callbacks through weak references, so an
// exchange finishing after the client is gone finds nothing to update.
//
// The transport is owned by the client and outlives every use made of it here: after close(), nothing is
// started or aborted any more.
class RequestScheduler : public std::enable_shared_from_this<RequestScheduler> {
  public:
    enum class Admission { Queued, Immediate };

    RequestScheduler(Transport& transport, std::size_t limit,
                     std::filesystem::path extraCertificateAuthority);

    RequestId submit(HttpRequest request, Completion completion, CompletionTarget target,
                     Admission admission, std::shared_ptr<BodySink> sink = nullptr, ProgressWatch progress = {});
    bool cancel(RequestId id);
    // Cancels everything; later finishes deliver nothing and start nothing.
    void close();

    void setLimit(std::size_t limit);
    std::size_t limit() const;
    std::size_t runningCount() const;
    std::size_t queuedCount() const;

    void setExtraCertificateAuthority(std::filesystem::path pemFile);
    std::filesystem::path extraCertificateAuthority() const;

  private:
    void pump();
    void launch(const std::shared_ptr<Exchange>& exchange);
    static void finish(const std::weak_ptr<RequestScheduler>& weakSelf,
                       const std::shared_ptr<Exchange>& exchange, TransportResult result);
    void release(Exchange& exchange);
    void forget(RequestId id);

    Transport& transport_;

    mutable std::mutex mutex_;  // guards everything below and every Exchange::stage
    std::unordered_map<RequestId, std::shared_ptr<Exchange>> live_;  // until delivered or cancelled
    std::deque<std::shared_ptr<Exchange>> queued_;
    std::size_t runningCounted_ = 0;
    std::size_t limit_;
    std::filesystem::path extraCertificateAuthority_;
    bool closed_ = false;
};

}  // namespace net
