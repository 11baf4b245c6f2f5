// Queueing, the concurrency limit, cancellation, time-outs and where completions run, against a real server.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "HandlerGate.h"
#include "LoopbackClientFixture.h"
#include "platform/net/CurlTransport.h"
#include "platform/os/DispatchQueue.h"
#include "support/RealTimeWait.h"

namespace net {
namespace {

using lumesca::test::HandlerGate;
using lumesca::test::LoopbackRequest;
using lumesca::test::LoopbackResponse;

// Offers one path whose handler waits in the gate and one that answers at once. A test can thus
// hold a request in the running state for as long as it needs, and let others finish meanwhile.
class HttpClientSchedulingTest : public lumesca::test::LoopbackClientFixture {
  protected:
    void SetUp() override {
        LoopbackClientFixture::SetUp();
        server.on("GET", "/slow", [this](const LoopbackRequest&) {
            gate.pass();
            return LoopbackResponse{.body = "slow"};
        });
        server.on("GET", "/fast", [this](const LoopbackRequest&) {
            // Counted on the server's side, hence the atomic.
            ++fastRequests;
            return LoopbackResponse{.body = "fast"};
        });
    }

    HttpRequest slow() const { return HttpRequest::get(server.url("/slow")); }
    HttpRequest fast() const { return HttpRequest::get(server.url("/fast")); }

    HandlerGate gate;  // declared after the fixture's server and client, so it opens before they stop
    std::atomic<int> fastRequests = 0;
};

TEST_F(HttpClientSchedulingTest, NoMoreThanTheLimitRunAtOnceAndRaisingItStartsQueuedRequests) {
    EXPECT_EQ(client.maxConcurrentRequests(), HttpClient::kDefaultMaxConcurrentRequests);
    client.setMaxConcurrentRequests(2);
    // A plain int is enough, since completions run on the main loop by default, on the same thread
    // as the checks.
    int completed = 0;
    for (int i = 0; i < 6; ++i) {
        client.send(slow(), [&](const HttpResponse& response) { completed += response.succeeded() ? 1 : 0; });
    }

    // Waiting for the handlers, not just for the client's count, shows that both requests have
    // really reached the server.
    runUntil([&] { return gate.inside() == 2; });
    EXPECT_EQ(client.runningCount(), 2u);
    EXPECT_EQ(client.queuedCount(), 4u);

    // Raising the limit must start a queued request by itself: no running one has ended, so three
    // run and three of the four stay queued.
    client.setMaxConcurrentRequests(3);
    runUntil([&] { return gate.inside() == 3; });
    EXPECT_EQ(client.queuedCount(), 3u);

    gate.open();
    runUntil([&] { return completed == 6; });
    // The gate goes on counting after it opens, so the peak also covers the last three requests.
    EXPECT_EQ(gate.peak(), 3);
    EXPECT_EQ(client.runningCount(), 0u);
}

TEST_F(HttpClientSchedulingTest, CancelledRequestsCallNoCompletionWhetherQueuedOrRunning) {
    // With a single slot the second request has to stay queued behind the first.
    client.setMaxConcurrentRequests(1);
    bool runningCompleted = false;
    bool queuedCompleted = false;
    const RequestId running = client.send(slow(), [&](const HttpResponse&) { runningCompleted = true; });
    const RequestId queued = client.send(fast(), [&](const HttpResponse&) { queuedCompleted = true; });
    runUntil([&] { return gate.inside() == 1; });

    // The queued request is cancelled first. In the other order, the slot of the running one could
    // come free and let it start.
    EXPECT_TRUE(client.cancel(queued));
    EXPECT_TRUE(client.cancel(running));
    EXPECT_FALSE(client.cancel(running)) << "a second cancel has nothing left to stop";

    // The slot comes free only once the aborted exchange has ended, so this follow-up completes after
    // anything the cancelled ones could still have delivered.
    std::optional<HttpResponse> followUp;
    client.send(fast(), [&](HttpResponse response) { followUp = std::move(response); });
    runUntil([&] { return followUp.has_value(); });
    // Runs whatever is still waiting on the main loop, so a late completion would set its flag
    // before the checks below.
    os::RunLoop::main().runPending();

    EXPECT_TRUE(followUp->succeeded());
    EXPECT_FALSE(runningCompleted);
    EXPECT_FALSE(queuedCompleted);
    // The one request counted is the follow-up.
    EXPECT_EQ(fastRequests.load(), 1) << "the cancelled queued request never reached the server";
    // An id that was not given out here is refused in the same way as a finished one.
    EXPECT_FALSE(client.cancel(12345));
}

// Clients may share a transport (the API client's two do under a test's transport): each request is its
// own there, so none takes the place of another client's, and a cancel stops only its own.
TEST_F(HttpClientSchedulingTest, ClientsSharingATransportEachFinishTheirOwnRequests) {
    const auto shared = std::make_shared<CurlTransport>();
    HttpClient first(shared);
    HttpClient second(shared);
    std::optional<HttpResponse> firstReply;
    bool secondCompleted = false;
    first.send(slow(), [&](HttpResponse response) { firstReply = std::move(response); });
    const RequestId cancelled = second.send(slow(), [&](const HttpResponse&) { secondCompleted = true; });
    // Both requests are now held in the server at the same time, one for each client.
    runUntil([&] { return gate.inside() == 2; });

    EXPECT_TRUE(second.cancel(cancelled));
    std::optional<HttpResponse> secondFollowUp;
    // This completes while the first client's request is still held, so the second client goes on
    // working after its cancel.
    second.send(fast(), [&](HttpResponse response) { secondFollowUp = std::move(response); });
    runUntil([&] { return secondFollowUp.has_value(); });
    EXPECT_TRUE(secondFollowUp->succeeded());

    gate.open();
    runUntil([&] { return firstReply.has_value(); });
    ASSERT_TRUE(firstReply);
    EXPECT_TRUE(firstReply->succeeded());
    // The first client's reply arrives whole although a request on the same transport was aborted
    // beside it.
    EXPECT_EQ(firstReply->body, "slow");
    os::RunLoop::main().runPending();
    EXPECT_FALSE(secondCompleted);
}

TEST_F(HttpClientSchedulingTest, TimeOutEndsTheExchangeWithATimeoutError) {
    // The gate stays shut, so the time-out is what ends this exchange. The gate's destructor later
    // releases the handler.
    HttpRequest request = slow();
    request.timeoutSeconds = 0.3;
    const HttpResponse response = exchange(request);
    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, HttpErrorKind::Timeout) << response.error->message;
}

TEST_F(HttpClientSchedulingTest, CompletionsRunOnTheTargetTheCallerNamed) {
    // Main loop, the default.
    bool onMain = false;
    client.send(fast(), [&](const HttpResponse&) { onMain = os::isMainThread(); });
    // The flag turns true only if the completion ran on the main thread; anywhere else this wait
    // would not be satisfied.
    runUntil([&] { return onMain; });

    // A serial queue.
    os::DispatchQueue queue("test.net.completions");
    // Written on the queue's thread and read on the main one.
    std::atomic<bool> onQueue = false;
    client.send(
        fast(), [&](const HttpResponse&) { onQueue = queue.isCurrent(); }, CompletionTarget::queue(queue));
    runUntil([&] { return onQueue.load(); });

    // The worker thread: nothing waits for a loop turn, the main loop included.
    std::promise<bool> offMain;
    auto answer = offMain.get_future();
    client.send(
        fast(), [&](const HttpResponse&) { offMain.set_value(!os::isMainThread()); },
        CompletionTarget::workerThread());
    // Blocks the main thread without turning its loop, so a completion sent through that loop
    // could not arrive in time.
    ASSERT_EQ(answer.wait_for(lumesca::test::kRealTimeCeiling), std::future_status::ready);
    EXPECT_TRUE(answer.get());
    EXPECT_EQ(os::RunLoop::main().pendingCount(), 0u);
}

TEST_F(HttpClientSchedulingTest, FetchBlocksForTheReplyWithoutWaitingForTheQueue) {
    client.setMaxConcurrentRequests(1);
    client.send(slow(), [](const HttpResponse&) {});
    runUntil([&] { return gate.inside() == 1; });

    // The only slot is taken for the whole test, so a fetch that queued for it would run into its
    // time-out of ten seconds.
    const HttpResponse response = client.fetch(fast(), 10.0);

    EXPECT_TRUE(response.succeeded());
    EXPECT_EQ(response.body, "fast");
}

TEST_F(HttpClientSchedulingTest, FetchGivesUpAtItsTimeOut) {
    // The limit is passed to fetch() itself; the request keeps its own setting.
    const HttpResponse response = client.fetch(slow(), 0.3);
    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, HttpErrorKind::Timeout);
}

}  // namespace
}  // namespace net
