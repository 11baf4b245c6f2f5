/*
 * Exercises the HTTP layer from both ends. Most tests queue a canned reply on a recording
 * transport, start a request, block until its completion has run on the SDK's queue, and compare
 * the recorded request or the judged response. POST and GET replies are judged by different rules,
 * so each has its own table. The last test sends a GET through a default client to a collector on
 * loopback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "CollectorFixture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/os/Dispatch.h"
#include "platform/os/DispatchQueue.h"
#include "support/RealTimeWait.h"
#include "vtrexpress/VTREHttpConnectionManage.h"

namespace vtre {
namespace {

using nlohmann::json;

constexpr const char* kCollector = "https://collector.lumesca.test:9300";

// Stands for a reply that did arrive, whatever its status. Requests that got no reply are built
// with HttpResponse::failure instead.
net::HttpResponse replyWith(int status, std::string body) {
    net::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// The transport against a recording fake: what goes out, and how each kind of answer is judged.
class VTREHttpConnectionManageTest : public ::testing::Test {
  protected:
    // Starts a request and waits for its completion, which must run on the SDK's queue.
    VTREResponseRes await(const std::function<void(VTREHttpConnectionManage::Completion)>& start) {
        // The completion runs on the queue while this thread blocks, so the response crosses over
        // through a promise and its future.
        std::promise<VTREResponseRes> outcome;
        auto answer = outcome.get_future();
        start([&](VTREResponseRes response) {
            EXPECT_TRUE(queue.isCurrent());
            outcome.set_value(std::move(response));
        });
        // The wait is bounded so that a lost completion fails the test, with an empty response,
        // instead of hanging the run.
        if (answer.wait_for(lumesca::test::kRealTimeCeiling) != std::future_status::ready) {
            ADD_FAILURE() << "no completion";
            return {};
        }
        return answer.get();
    }
    VTREResponseRes post(const net::FormFields& fields) {
        return await([&](VTREHttpConnectionManage::Completion completion) {
            connection.post_url_paramaters_completion(kCollector, "/form", fields, std::move(completion));
        });
    }
    VTREResponseRes get(const std::string& address, const net::FormFields& fields) {
        return await([&](VTREHttpConnectionManage::Completion completion) {
            connection.get_paramaters_completion(address, fields, std::move(completion));
        });
    }

    // Shared with the client, so that the tests can still queue replies and read the recorded
    // requests after the client has been given it.
    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
    os::DispatchQueue queue{"vtre.test"};
    net::HttpClient client{transport};  // after the queue: it goes first
    // Built from the client and the queue, so it is declared last: members are made in this order
    // and destroyed in reverse, and the connection is gone before either of the two.
    VTREHttpConnectionManage connection{client, queue, kCollector};
};

TEST_F(VTREHttpConnectionManageTest, BatchIsARawFormBodyOfCompactSortedJsonWithin30Seconds) {
    transport->enqueue(replyWith(200, "{}"));
    // In the order a queue file may hold them: the upload sorts the keys.
    const auto events =
        nlohmann::ordered_json::array({{{"objectUrl", "https://a.test/?x=1&y=2+3"}, {"appId", "108"}}});

    connection.postStatisticsWithEvents_completion(events, nullptr);

    // With a null completion there is nothing to await, so the recorded request itself is the sign
    // that the batch went out. The assertion also guards the front() call below.
    ASSERT_TRUE(lumesca::test::runMainLoopUntil([&] { return transport->requestCount() == 1; }));
    const net::HttpRequest request = transport->requests().front();
    EXPECT_EQ(request.method, net::HttpMethod::Post);
    EXPECT_EQ(request.url, "https://collector.lumesca.test:9300/statistic/log/userBehaviorBatch");
    // The keys come out sorted although objectUrl was inserted first, and the ?, = , & and +
    // inside the address are not percent-encoded.
    EXPECT_EQ(request.body, R"(operArray=[{"appId":"108","objectUrl":"https://a.test/?x=1&y=2+3"}])");
    EXPECT_FALSE(request.headers.contains("Content-Type"));
    EXPECT_EQ(request.timeoutSeconds, 30.0);
}

TEST_F(VTREHttpConnectionManageTest, FormBodyJoinsPairsRawInTheirOrder) {
    // No fields give an empty body, while one pair of empty texts still gives "=". The pair b
    // stays ahead of a: form fields keep the caller's order, unlike the JSON keys of a batch.
    const struct {
        net::FormFields fields;
        const char* body;
    } cases[] = {
        {{}, ""},
        {{{"operArray", "[1]"}}, "operArray=[1]"},
        {{{"b", "2"}, {"a", "1 & 3=4"}}, "b=2&a=1 & 3=4"},
        {{{"", ""}}, "="},
    };
    for (const auto& [fields, body] : cases) {
        transport->enqueue(replyWith(200, "{}"));
        post(fields);
        // The transport keeps the requests of the earlier cases, so this case's request is the
        // last one.
        EXPECT_EQ(transport->requests().back().body, body);
        EXPECT_EQ(transport->requests().back().url, std::string(kCollector) + "/form");
    }
}

TEST_F(VTREHttpConnectionManageTest, RepliesAreJudgedByStatusAndJson) {
    // Success here takes status 200 and a JSON object or array; a "result" of -1 inside the body
    // is still handed over as a success. At 200, an empty body, HTML, the bare number 42 and text
    // that is not UTF-8 all give the parse error. With another status the body becomes the
    // message, and 204 shows that a 2xx status alone is not enough. A timeout has no status, so
    // its code is 0 and its domain "net".
    const struct {
        net::HttpResponse reply;
        std::optional<json> respObj;
        std::optional<VTREError> error;
    } cases[] = {
        {replyWith(200, R"({"result":-1,"desc":"忙"})"), json{{"result", -1}, {"desc", "忙"}}, std::nullopt},
        {replyWith(200, "[1,2]"), json{1, 2}, std::nullopt},
        {replyWith(200, ""), std::nullopt, VTREError{"", 200, "数据解析失败"}},
        {replyWith(200, "<html>busy</html>"), std::nullopt, VTREError{"", 200, "数据解析失败"}},
        {replyWith(200, "42"), std::nullopt, VTREError{"", 200, "数据解析失败"}},
        {replyWith(200, "{\"desc\":\"\xff\"}"), std::nullopt, VTREError{"", 200, "数据解析失败"}},
        {replyWith(500, "collector down"), std::nullopt, VTREError{"", 500, "collector down"}},
        {replyWith(204, ""), std::nullopt, VTREError{"", 204, ""}},
        {net::HttpResponse::failure(net::HttpErrorKind::Timeout, "no reply within 30 s"), std::nullopt,
         VTREError{"net", 0, "no reply within 30 s"}},
    };
    for (const auto& expected : cases) {
        transport->enqueue(expected.reply);
        const VTREResponseRes response = post({{"operArray", "[]"}});
        EXPECT_EQ(response.respObj, expected.respObj) << expected.reply.body;
        EXPECT_EQ(response.error, expected.error) << expected.reply.body;
    }
}

TEST_F(VTREHttpConnectionManageTest, GetAppendsTheParametersRawToTheAddress) {
    // No separator is inserted, so the address must bring its own: "q?x=0&" with a=1 gives
    // "q?x=0&a=1". Without fields the dangling "?" is dropped, and an address that has none is
    // left whole.
    const struct {
        const char* address;
        net::FormFields fields;
        const char* url;
    } cases[] = {
        {"https://c.test/q?", {{"a", "1"}, {"b", "2 & 3"}}, "https://c.test/q?a=1&b=2 & 3"},
        {"https://c.test/q?", {}, "https://c.test/q"},
        {"https://c.test/q", {}, "https://c.test/q"},
        {"https://c.test/q?x=0&", {{"a", "1"}}, "https://c.test/q?x=0&a=1"},
    };
    for (const auto& [address, fields, url] : cases) {
        transport->enqueue(replyWith(200, "{}"));
        get(address, fields);
        const net::HttpRequest request = transport->requests().back();
        EXPECT_EQ(request.method, net::HttpMethod::Get);
        EXPECT_EQ(request.url, url);
        EXPECT_EQ(request.timeoutSeconds, net::HttpRequest::kDefaultTimeoutSeconds);
    }
}

TEST_F(VTREHttpConnectionManageTest, GetTakesAnyReplyWhateverItsStatus) {
    // A JSON binary value never equals a JSON string, so this expectation also checks that
    // unparsed text comes back as bytes.
    const auto bytesOf = [](std::string_view text) {
        return json::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    // The status plays no part: a 500 with "[1]" succeeds, and the bare number 7 is accepted where
    // a POST refuses 42. A blank reply, or one that is not UTF-8, becomes an empty object, and
    // readable text that is not JSON comes back as raw bytes. Of these cases, only the one without
    // a reply gives an error.
    const struct {
        net::HttpResponse reply;
        std::optional<json> respObj;
        std::optional<VTREError> error;
    } cases[] = {
        {replyWith(200, R"({"total":3})"), json{{"total", 3}}, std::nullopt},
        {replyWith(500, "[1]"), json{1}, std::nullopt},
        {replyWith(200, "7"), json(7), std::nullopt},
        {replyWith(200, ""), json::object(), std::nullopt},
        {replyWith(404, " \r\n&nbsp;"), json::object(), std::nullopt},
        {replyWith(200, "\xff\xfe{"), json::object(), std::nullopt},
        {replyWith(200, "<html>busy</html>"), bytesOf("<html>busy</html>"), std::nullopt},
        {net::HttpResponse::failure(net::HttpErrorKind::Timeout, "late"), std::nullopt,
         VTREError{"net", 0, "late"}},
    };
    for (const auto& expected : cases) {
        transport->enqueue(expected.reply);
        const VTREResponseRes response = get("https://c.test/q?", {});
        EXPECT_EQ(response.respObj, expected.respObj) << expected.reply.body;
        EXPECT_EQ(response.error, expected.error) << expected.reply.body;
    }
}

// The GET on the wire, against the statistics collector on loopback.
class VTREHttpConnectionManageCollectorTest : public CollectorFixture {};

TEST_F(VTREHttpConnectionManageCollectorTest, GetReachesTheCollectorAndHandsItsReplyOver) {
    collector.answerGet("/statistic/log/query", lumesca::test::CollectorReply::object({{"total", 3}}));
    os::DispatchQueue queue{"vtre.get"};
    net::HttpClient client;  // after the queue: it goes first
    VTREHttpConnectionManage connection{client, queue, collectorAddress()};
    std::optional<VTREResponseRes> outcome;
    connection.get_paramaters_completion(collectorAddress() + "/statistic/log/query?",
                                         {{"appId", "108"}, {"day", "2016-05-04"}},
                                         [&outcome](VTREResponseRes response) {
                                             // The completion runs on the queue, so the write to
                                             // outcome is passed on to the main loop; that way it
                                             // does not race with the condition that polls
                                             // outcome.
                                             os::dispatch_main([&outcome, response] { outcome = response; });
                                         });
    waitFor([&] { return outcome.has_value(); }, "the GET's completion");
    // Ends the test if the wait gave up, since the checks below dereference outcome.
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->error);
    EXPECT_EQ(outcome->respObj, json({{"total", 3}}));
    const auto queries = collector.gets();
    ASSERT_EQ(queries.size(), 1U);
    EXPECT_EQ(queries[0], (lumesca::test::LoopbackFields{{"appId", "108"}, {"day", "2016-05-04"}}));
}

}  // namespace
}  // namespace vtre
