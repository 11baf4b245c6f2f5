#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/BodySink.h"
#include "platform/net/CompletionTarget.h"
#include "platform/net/DownloadFile.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/TransferProgress.h"
#include "platform/net/Transport.h"

namespace net {

using Completion = std::function<void(HttpResponse response)>;

// Who hears how an exchange's body moves, and in which direction.
struct ProgressWatch {
    TransferDirection direction = TransferDirection::Download;
    ProgressHandler handler;
};

// One request inside HttpClient, from submission until its completion has run or been cancelled.
// The body chunks and the end arrive from the transport's thread, one call at a time; the delivery claim is
// what settles a race between a cancel on one thread and a completion about to run on another.
class Exchange : public std::enable_shared_from_this<Exchange> {
  public:
    enum class Stage { Queued, Running, Finished };

    Exchange(RequestId id, HttpRequest request, Completion completion, CompletionTarget target, bool counted,
             std::shared_ptr<BodySink> sink = nullptr, ProgressWatch progress = {});

    RequestId id() const { return id_; }
    const std::shared_ptr<const HttpRequest>& request() const { return request_; }
    // Whether it takes one of the client's concurrent slots while running.
    bool counted() const { return counted_; }
    Stage stage = Stage::Queued;  // guarded by the client's mutex

    // Prepares where the body goes; false when a download's file cannot be created.
    bool prepareBody();
    bool receive(std::string_view chunk);
    // The reply's status and fields, before its first chunk; only a streamed body cares.
    bool receiveHead(int status, const HttpHeaders& headers);
    bool streams() const { return sink_ != nullptr; }
    bool watchesProgress() const { return progressHandler_ != nullptr; }
    // Whether the transport's byte counts matter here: a progress watch or a streamed body's sink hears them.
    bool hearsProgress() const { return watchesProgress() || streams(); }
    // From the transport's thread: ticks a begun sink, and passes a report on to the main loop now and then
    // (TransferProgressThrottle); none runs once the exchange is cancelled.
    void receiveProgress(const TransferCounts& counts);
    // Turns the transport's result and the received body into the response: commits a successful download,
    // drops anything else.
    HttpResponse conclude(TransportResult result);

    // Hands the response to the completion on its target, unless cancelled first.
    void deliver(HttpResponse response, std::function<void()> afterwards);

    // Settles a race with delivery: true when this call stopped the completion from running.
    bool claimCancellation();
    bool cancelled() const { return claim_.load() == Claim::Cancelled; }

  private:
    enum class Claim { Open, Delivered, Cancelled };
    bool claimDelivery();

    const RequestId id_;
    const std::shared_ptr<const HttpRequest> request_;
    Completion completion_;
    const CompletionTarget target_;
    const bool counted_;
    std::atomic<Claim> claim_ = Claim::Open;

    std::string body_;
    std::unique_ptr<DownloadFile> file_;
    const std::shared_ptr<BodySink> sink_;
    bool sinkBegun_ = false;
    std::string bodyFailure_;

    const ProgressHandler progressHandler_;
    TransferProgressThrottle progressThrottle_;  // the transport's thread only
};

}  // namespace net
