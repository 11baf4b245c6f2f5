#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/net/Transport.h"

namespace net {

// A transport for tests that never touches the network: it records every request it is given and answers
// with the responses the test queued, else with what the test's handler returns. A request that neither
// answers is held until the test answers it with answerHeld() (or it is aborted). Answers run on the calling
// thread: inside start() or inside answerHeld().
class RecordingTransport final : public Transport {
  public:
    // std::nullopt holds the request.
    using Handler = std::function<std::optional<HttpResponse>(const HttpRequest& request)>;

    RecordingTransport() = default;
    RecordingTransport(const RecordingTransport&) = delete;
    RecordingTransport& operator=(const RecordingTransport&) = delete;
    // Reports held requests as cancelled.
    ~RecordingTransport() override;

    // Answers the next unanswered requests, one each, in the order queued.
    void enqueue(HttpResponse response);
    void setHandler(Handler handler);

    // Every request started so far, in order, exactly as the client handed it over.
    std::vector<HttpRequest> requests() const;
    std::size_t requestCount() const;

    std::size_t heldCount() const;
    // Answers the oldest held request; false when none is held.
    bool answerHeld(HttpResponse response);
    // Hands the oldest held request the head and whole body of `response` but keeps it held, as a reply
    // whose last byte is in while its end is late; false when none is held.
    bool streamHeld(const HttpResponse& response);
    // Ends the oldest held request with the status, head and error of `response`, sending no body; false
    // when none is held.
    bool endHeld(HttpResponse response);

    void start(TransportJob job) override;
    void abort(RequestId id) override;

  private:
    static void answer(TransportJob& job, HttpResponse response);
    static void deliver(const std::function<bool(int, const HttpHeaders&)>& onHead,
                        const std::function<bool(std::string_view)>& onBody, const HttpResponse& response);
    static void finish(TransportJob& job, HttpResponse response);
    std::optional<TransportJob> takeOldestHeld();

    mutable std::mutex mutex_;  // guards everything below
    std::vector<HttpRequest> requests_;
    std::deque<HttpResponse> queued_;
    Handler handler_;
    std::deque<TransportJob> held_;
};

}  // namespace net
