#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "support/LoopbackApiServer.h"
#include "support/RealTimeWait.h"

namespace lumesca {
namespace {

// A test that fails while a reply is held still tears its servers down: the held reply must be let go without
// the server thread touching what the server has already freed.
TEST(LoopbackApiServerTest, GoingAwayWhileAReplyIsHeldLetsTheReplyFinishCleanly) {
    auto server = std::make_unique<test::LoopbackApiServer>(test::LoopbackServer::Scheme::Http);
    const auto gate = std::make_shared<test::ReplyGate>();
    server->onPath("/held", [gate](const test::ServerCall&) {
        auto reply = test::ServerReply::plain({{"result", "1"}});
        reply.gate = gate;
        return reply;
    });
    net::HttpClient client;
    std::jthread caller([&client, url = server->url("/held")] {
        client.fetch(net::HttpRequest::get(url), test::kRealTimeCeilingSeconds);
    });
    ASSERT_TRUE(test::runMainLoopUntil([&server] { return server->callCount() == 1; }));

    server.reset();
}

}  // namespace
}  // namespace lumesca
