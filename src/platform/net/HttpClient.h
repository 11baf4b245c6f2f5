#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/net/BodySink.h"
#include "platform/net/CompletionTarget.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/TransferProgress.h"
#include "platform/net/Transport.h"

namespace net {

class RequestScheduler;

// Sends HTTP requests through a Transport, at most maxConcurrentRequests() at once (queued requests wait
// their turn in the order they were sent), and runs each request's completion exactly once on the target
// it names, unless the request was cancelled first.
//
// HTTPS always verifies the server's certificate and host name. Certificate authorities beyond the system's
// come from setExtraCertificateAuthority() or, at construction, from the LUMESCA_CA_FILE environment
// variable.
//
// Every operation is safe from any thread. Destroying the client cancels whatever is still queued or running.
class HttpClient {
  public:
    using Completion = std::function<void(HttpResponse response)>;

    static constexpr std::size_t kDefaultMaxConcurrentRequests = 10;

    // Speaks HTTP through libcurl on a worker thread of its own.
    HttpClient();
    // Sends through `transport`, for example a RecordingTransport in tests.
    explicit HttpClient(std::shared_ptr<Transport> transport);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    RequestId send(HttpRequest request, Completion completion,
                   CompletionTarget target = CompletionTarget::mainLoop());
    // The same, and `progress` hears on the main loop how the body moves in `direction` while it moves: a
    // report at least every few percent of the body and one for its last byte, none while the size is not
    // known (a reply without a length) and none once the request is cancelled. A report may still arrive
    // after the completion when the two run on different threads.
    RequestId sendReportingProgress(HttpRequest request, TransferDirection direction, ProgressHandler progress,
                                    Completion completion, CompletionTarget target = CompletionTarget::mainLoop());
    // The same, with the reply body handed to `sink` as it arrives instead of being kept: the response's
    // body stays empty, and the sink has been ended before the completion runs. A request cancelled while
    // running still ends its sink; one cancelled while queued never touches it. A download path in the
    // request is not used.
    RequestId stream(HttpRequest request, std::shared_ptr<BodySink> sink, Completion completion,
                     CompletionTarget target = CompletionTarget::mainLoop());

    // Sends at once, past the queue, and blocks the calling thread until the reply or `timeoutSeconds` of
    // real time, whichever comes first. For the few calls that cannot wait for a loop turn. Never call it
    // from a completion running on the worker thread.
    HttpResponse fetch(HttpRequest request, double timeoutSeconds);

    // Returns whether this call stopped the completion from running; false when it has already run (or is
    // running) or the id is unknown. A running exchange is aborted.
    bool cancel(RequestId id);

    // Takes effect at once: raising it starts queued requests, lowering it lets running ones finish.
    // A limit of 0 counts as 1.
    void setMaxConcurrentRequests(std::size_t limit);
    std::size_t maxConcurrentRequests() const;
    std::size_t runningCount() const;
    std::size_t queuedCount() const;

    // Trusts the certificate authorities of a PEM file for HTTPS, beside the system's, from the next request
    // on. An empty path trusts the system's alone. Returns false, keeping the setting, when the file does not
    // exist.
    bool setExtraCertificateAuthority(const std::filesystem::path& pemFile);
    std::filesystem::path extraCertificateAuthority() const;

  private:
    std::shared_ptr<Transport> transport_;
    std::shared_ptr<RequestScheduler> scheduler_;
};

}  // namespace net
