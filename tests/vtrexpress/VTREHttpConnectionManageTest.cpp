#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/os/DispatchQueue.h"
#include "support/RealTimeWait.h"
#include "vtrexpress/VTREHttpConnectionManage.h"

namespace vtre {
namespace {

using nlohmann::json;

constexpr const char* kCollector = "https://collector.lumesca.test:9300";

net::HttpResponse replyWith(int status, std::string body) {
    net::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// The transport against a recording fake: what goes out, and how each kind of answer is judged.
class VTREHttpConnectionManageTest : public ::testing::Test {
  protected:
    // Sends and waits for the completion, which must run on the SDK's queue.
    VTREResponseRes post(const net::FormFields& fields) {
        std::promise<VTREResponseRes> outcome;
        auto answer = outcome.get_future();
        connection.post_url_paramaters_completion(kCollector, "/form", fields, [&](VTREResponseRes response) {
            EXPECT_TRUE(queue.isCurrent());
            outcome.set_value(std::move(response));
        });
        if (answer.wait_for(lumesca::test::kRealTimeCeiling) != std::future_status::ready) {
            ADD_FAILURE() << "no completion";
            return {};
        }
        return answer.get();
    }

    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
    os::DispatchQueue queue{"vtre.test"};
    net::HttpClient client{transport};  // after the queue: it goes first
    VTREHttpConnectionManage connection{client, queue, kCollector};
};

TEST_F(VTREHttpConnectionManageTest, BatchIsARawFormBodyOfCompactSortedJsonWithin30Seconds) {
    transport->enqueue(replyWith(200, "{}"));
    // In the order a queue file may hold them: the upload sorts the keys.
    const auto events =
        nlohmann::ordered_json::array({{{"objectUrl", "https://a.test/?x=1&y=2+3"}, {"appId", "108"}}});

    connection.postStatisticsWithEvents_completion(events, nullptr);

    ASSERT_TRUE(lumesca::test::runMainLoopUntil([&] { return transport->requestCount() == 1; }));
    const net::HttpRequest request = transport->requests().front();
    EXPECT_EQ(request.method, net::HttpMethod::Post);
    EXPECT_EQ(request.url, "https://collector.lumesca.test:9300/statistic/log/userBehaviorBatch");
    EXPECT_EQ(request.body, R"(operArray=[{"appId":"108","objectUrl":"https://a.test/?x=1&y=2+3"}])");
    EXPECT_FALSE(request.headers.contains("Content-Type"));
    EXPECT_EQ(request.timeoutSeconds, 30.0);
}

TEST_F(VTREHttpConnectionManageTest, FormBodyJoinsPairsRawInTheirOrder) {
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
        EXPECT_EQ(transport->requests().back().body, body);
        EXPECT_EQ(transport->requests().back().url, std::string(kCollector) + "/form");
    }
}

TEST_F(VTREHttpConnectionManageTest, RepliesAreJudgedByStatusAndJson) {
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

}  // namespace
}  // namespace vtre
