/*
 * Feeds a hot patch loader canned HTTP answers and checks what reaches the patch engine. A
 * response is queued on the recording transport, load() fetches through the client built on that
 * transport, and the returned verdict is checked against the engine's submissions. The engine is
 * shared between loads, so a test that counts submissions over several of them resets it in
 * between.
 */
#include <gtest/gtest.h>

#include "frame/HotPatchLoader.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "support/ScopedConfig.h"
#include "support/SdkState.h"

namespace lumesca {
namespace {

using Verdict = sdk::HotPatchEngine::Verdict;

net::HttpResponse reply(int status, std::string body) {
    net::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

class HotPatchLoaderTest : public ::testing::Test {
  protected:
    // The response is queued first because load() hands back its verdict directly: the answer must
    // be waiting when the request goes out.
    std::optional<Verdict> loadAnswering(net::HttpResponse response) {
        transport->enqueue(std::move(response));
        return HotPatchLoader(client).load();
    }

    test::ScopedSdkState sdk_;
    test::ScopedConfig config_{{{"servers", {{"terminalGateway", "gw.test"}}}}};
    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
    // Has to stay below transport: members are built in declaration order, and this one copies
    // that pointer.
    net::HttpClient client{transport};
};

TEST_F(HotPatchLoaderTest, OnlyAScriptThatCameBackIsHandedOver) {
    struct Case {
        const char* what;
        net::HttpResponse response;
        std::optional<Verdict> verdict;
    };
    // An empty verdict stands for a load that submitted nothing. The "not text" body passes its
    // length of 4 because a string made from the literal alone would end at the zero byte, after
    // two bytes.
    const std::vector<Case> cases{
        {"no network", net::HttpResponse::failure(net::HttpErrorKind::Connection, "refused"), std::nullopt},
        {"time-out", net::HttpResponse::failure(net::HttpErrorKind::Timeout, "slow"), std::nullopt},
        {"error page", reply(404, "<html>not found</html>"), std::nullopt},
        {"empty body", reply(200, ""), std::nullopt},
        {"not text", reply(200, std::string("\xff\xfe\x00\x01", 4)), std::nullopt},
        {"a script", reply(200, "defineClass('X', {});"), Verdict::PlainHttp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sdk::HotPatchEngine::shared().reset();
        EXPECT_EQ(loadAnswering(c.response), c.verdict);
        EXPECT_EQ(sdk::HotPatchEngine::shared().submissions().size(), c.verdict ? 1u : 0u);
    }
}

TEST_F(HotPatchLoaderTest, FetchesFromTheAppServerWithAShortTimeOut) {
    loadAnswering(reply(200, "x"));
    ASSERT_EQ(transport->requestCount(), 1u);
    const auto request = transport->requests()[0];
    EXPECT_EQ(request.method, net::HttpMethod::Get);
    EXPECT_EQ(request.url, "http://gw.test:8080/Tarnwell_share/hotfix/ios/ioshotfix.js");
    EXPECT_GT(request.timeoutSeconds, 0.0);
    EXPECT_LE(request.timeoutSeconds, 5.0);
    const auto& submission = sdk::HotPatchEngine::shared().submissions().at(0);
    EXPECT_EQ(submission.script, "x");
    EXPECT_EQ(submission.sourceURL, request.url);
}

}  // namespace
}  // namespace lumesca
