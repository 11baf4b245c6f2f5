/*
 * Exercises a transport that answers in memory, driven through a real HttpClient. A request that
 * reaches it is recorded, then answered from the queued replies, else by the handler, else held
 * until the test answers or cancels it. Completions are posted to the main loop, so results appear
 * only after it has run. The fixture empties that shared loop before and after each test, so no
 * leftover task reaches the next one.
 */
#include "platform/net/RecordingTransport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/os/RunLoop.h"
#include "support/ScratchDirectory.h"

namespace net {
namespace {

class RecordingTransportTest : public ::testing::Test {
  protected:
    void SetUp() override { os::RunLoop::main().discardAll(); }
    void TearDown() override { os::RunLoop::main().discardAll(); }

    static HttpResponse reply(int status, std::string body) {
        HttpResponse response;
        response.status = status;
        response.body = std::move(body);
        return response;
    }

    std::vector<HttpResponse> completions;
    // The returned callback keeps a pointer to the fixture and appends, so the list shows the
    // order in which completions were delivered.
    HttpClient::Completion keep() {
        return [this](HttpResponse response) { completions.push_back(std::move(response)); };
    }

    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    HttpClient client{transport};
};

TEST_F(RecordingTransportTest, RecordsRequestsAndAnswersFromTheQueueThenTheHandler) {
    // Queued replies are used up one per request, in order: the form post gets the 200, the upload
    // gets the failure, and the third request finds the queue empty and goes to the handler.
    transport->enqueue(reply(200, "first"));
    transport->enqueue(HttpResponse::failure(HttpErrorKind::Connection, "offline"));
    transport->setHandler([](const HttpRequest& request) -> std::optional<HttpResponse> {
        return reply(201, "handled " + request.url);
    });

    client.send(HttpRequest::postForm("http://gateway/terminal", {{"commandtype", "getRollAds"}}), keep());
    client.send(
        HttpRequest::postMultipart("http://files/upload",
                                   {MultipartPart::file("fileupload", "pic.jpg", "image/jpg", "jpg")}),
        keep());
    client.send(HttpRequest::get("http://host/third"), keep());
    EXPECT_TRUE(completions.empty()) << "completions wait for the main loop";
    os::RunLoop::main().runPending();

    ASSERT_EQ(completions.size(), 3u);
    EXPECT_EQ(completions[0].body, "first");
    EXPECT_EQ(completions[1].error, (HttpError{HttpErrorKind::Connection, "offline"}));
    EXPECT_EQ(completions[2].status, 201);
    EXPECT_EQ(completions[2].body, "handled http://host/third");

    const auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, HttpMethod::Post);
    // The form pairs arrive already encoded in the body, while a multipart request keeps its parts
    // as separate values.
    EXPECT_EQ(requests[0].body, "commandtype=getRollAds");
    EXPECT_EQ(requests[1].parts.at(0).fileName, "pic.jpg");
    EXPECT_EQ(requests[2].url, "http://host/third");
}

TEST_F(RecordingTransportTest, HeldRequestsWaitForTheTestAndCountAgainstTheLimit) {
    // With a single slot the second request waits inside the client and has not reached the
    // transport, so only one is held.
    client.setMaxConcurrentRequests(1);
    client.send(HttpRequest::get("http://host/a"), keep());
    client.send(HttpRequest::get("http://host/b"), keep());
    EXPECT_EQ(transport->heldCount(), 1u);
    EXPECT_EQ(client.queuedCount(), 1u);

    EXPECT_TRUE(transport->answerHeld(reply(200, "a")));
    // The slot is freed within answerHeld itself, before the loop has delivered the first
    // completion.
    EXPECT_EQ(transport->requestCount(), 2u) << "the answer freed the slot for the queued request";
    EXPECT_TRUE(transport->answerHeld(reply(200, "b")));
    EXPECT_FALSE(transport->answerHeld(reply(200, "none left")));

    os::RunLoop::main().runPending();
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[0].body, "a");
    EXPECT_EQ(completions[1].body, "b");
}

TEST_F(RecordingTransportTest, CancelBeforeTheLoopTurnStopsACompletionAlreadyOnItsWay) {
    transport->enqueue(reply(200, "answered at once"));
    // The reply is taken from the queue during the send, so only the posted completion is left to
    // stop, and cancel still returns true for it.
    const RequestId id = client.send(HttpRequest::get("http://host/a"), keep());

    EXPECT_TRUE(client.cancel(id));
    os::RunLoop::main().runPending();

    EXPECT_TRUE(completions.empty());
}

TEST_F(RecordingTransportTest, CancelAbortsAHeldRequest) {
    const RequestId id = client.send(HttpRequest::get("http://host/a"), keep());
    ASSERT_EQ(transport->heldCount(), 1u);
    EXPECT_TRUE(client.cancel(id));
    // Cancelling reaches through the client to the transport: the held request is dropped and its
    // slot is free without a loop turn.
    EXPECT_EQ(transport->heldCount(), 0u);
    EXPECT_EQ(client.runningCount(), 0u);
    os::RunLoop::main().runPending();
    EXPECT_TRUE(completions.empty());
}

TEST_F(RecordingTransportTest, DownloadsWriteTheAnsweredBodyToTheTarget) {
    lumesca::test::ScratchDirectory folder;
    transport->enqueue(reply(200, "voice bytes"));
    // Both downloads complete, but only the successful body is written; the 404 text must not end
    // up in a file that looks like the download.
    transport->enqueue(reply(404, "not found"));

    client.send(HttpRequest::download("http://host/ok.spx", folder / "ok.spx"), keep());
    client.send(HttpRequest::download("http://host/missing.spx", folder / "missing.spx"), keep());
    os::RunLoop::main().runPending();

    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[0].downloadedFile, folder / "ok.spx");
    std::ifstream file(folder / "ok.spx");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "voice bytes");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.spx"));
}

}  // namespace
}  // namespace net
