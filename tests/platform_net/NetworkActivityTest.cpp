/*
 * Checks the count of running exchanges that all clients share, and the observer that hears when
 * it leaves or reaches zero. Reports are posted to the main loop, so a test runs the pending tasks
 * before reading them. The shared activity and the loop outlive each test, which is why the
 * fixture clears the observer and the queue.
 */
#include "platform/net/NetworkActivity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/os/RunLoop.h"

namespace net {
namespace {

class NetworkActivityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::RunLoop::main().discardAll();
        // An empty optional makes the transport hold the request, so the exchange runs until a
        // test answers or cancels it.
        transport->setHandler([](const HttpRequest&) { return std::optional<HttpResponse>(); });
    }
    void TearDown() override {
        // The observer captures this fixture and must be gone before the fixture is destroyed.
        NetworkActivity::shared().setObserver({});
        os::RunLoop::main().discardAll();
    }

    void observe() {
        NetworkActivity::shared().setObserver([this](bool active) { reports.push_back(active); });
    }
    static HttpResponse ok() {
        HttpResponse response;
        response.status = 200;
        return response;
    }
    static HttpRequest get(const char* path) {
        return HttpRequest::get(std::string("http://host.test") + path);
    }

    std::vector<bool> reports;
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    HttpClient first{transport};
    HttpClient second{transport};
};

TEST_F(NetworkActivityTest, ReportsWhenTheFirstExchangeOfAnyClientStartsAndTheLastEnds) {
    observe();
    first.send(get("/a"), [](HttpResponse) {});
    second.send(get("/b"), [](HttpResponse) {});
    const RequestId third = second.send(get("/c"), [](HttpResponse) {});
    EXPECT_TRUE(NetworkActivity::shared().isActive());
    EXPECT_EQ(NetworkActivity::shared().runningCount(), 3u);
    os::RunLoop::main().runPending();
    // Three starts give one report, since only the step from zero to one running exchange counts.
    EXPECT_EQ(reports, std::vector<bool>{true});

    ASSERT_TRUE(transport->answerHeld(ok()));
    // A failure ends an exchange just as a success does, leaving one of three running.
    ASSERT_TRUE(transport->answerHeld(HttpResponse::failure(HttpErrorKind::Connection, "offline")));
    os::RunLoop::main().runPending();
    EXPECT_EQ(reports, std::vector<bool>{true}) << "one exchange still runs";

    // A cancelled exchange ends too.
    EXPECT_TRUE(second.cancel(third));
    os::RunLoop::main().runPending();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_FALSE(NetworkActivity::shared().isActive());
}

TEST_F(NetworkActivityTest, QuickChangesArriveAsTheStateOfTheMomentAndNoOneListeningPostsNothing) {
    // Answering at once makes the exchange start and end before the loop turns.
    transport->setHandler([](const HttpRequest&) { return std::optional<HttpResponse>(ok()); });
    first.send(get("/a"), [](HttpResponse) {});
    EXPECT_EQ(os::RunLoop::main().pendingCount(), 1u) << "only the completion";
    os::RunLoop::main().runPending();

    observe();
    first.send(get("/b"), [](HttpResponse) {});
    os::RunLoop::main().runPending();
    // Started and ended before the loop turned: both reports tell what holds by then.
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace net
