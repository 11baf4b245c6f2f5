#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/TransferProgress.h"

namespace net {

using RequestId = std::uint64_t;

// How an exchange ended, apart from its body, which arrives in chunks through TransportJob::onBody.
struct TransportResult {
    int status = 0;
    HttpHeaders headers;
    std::optional<HttpError> error;
    // The address the final reply came from, after redirects; empty when the transport does not know it.
    std::string url;
};

// One exchange handed to a transport by HttpClient.
struct TransportJob {
    RequestId id = 0;
    std::shared_ptr<const HttpRequest> request;
    // A PEM file of certificate authorities trusted for HTTPS in addition to the system's; empty for none.
    std::filesystem::path extraCertificateAuthority;
    // Receives the reply body chunk by chunk; answering false stops the exchange with an error.
    std::function<bool(std::string_view chunk)> onBody;
    // When set, receives the status and header fields of the final reply before its first chunk of body
    // (not called for a reply without a body); answering false stops the exchange with an error.
    std::function<bool(int status, const HttpHeaders& headers)> onHead;
    // When set, hears the byte counts of both directions while the exchange runs, from the same thread as
    // onBody, as often as the transport learns of them, and now and then while nothing moves.
    std::function<void(const TransferCounts& counts)> onProgress;
    // Called exactly once, after the last chunk of body.
    std::function<void(TransportResult result)> onFinished;
};

// Where HttpClient sends its requests. The production transport speaks HTTP through libcurl
// (CurlTransport); tests may answer from memory (RecordingTransport).
//
// start(), abort() and issueRequestId() may be called from any thread. A transport calls a job's onBody and
// onFinished from one thread at a time, and calls onFinished for every job it was given, aborted ones
// included. It may finish a job before start() returns.
class Transport {
  public:
    virtual ~Transport() = default;

    virtual void start(TransportJob job) = 0;
    // Stops a job early; its onFinished then reports HttpErrorKind::Cancelled. Unknown ids are ignored.
    virtual void abort(RequestId id) = 0;

    // The id for a job about to be started here. Several clients may share one transport, and a transport
    // knows its jobs by id alone: ids each client counted for itself would name two jobs alike, and the
    // later would take the earlier's place, which then never finished (or was aborted for the other).
    RequestId issueRequestId() { return nextRequestId_.fetch_add(1, std::memory_order_relaxed); }

  private:
    std::atomic<RequestId> nextRequestId_{1};
};

}  // namespace net
