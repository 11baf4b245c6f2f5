#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/net/HttpClient.h"
#include "platform/os/RunLoop.h"
#include "support/LoopbackServer.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

// A loopback server and a client talking to it through libcurl, with an empty main loop.
class LoopbackClientFixture : public ::testing::Test {
  protected:
    void SetUp() override { os::RunLoop::main().discardAll(); }
    void TearDown() override { os::RunLoop::main().discardAll(); }

    // Sends with the default target and runs the main loop until the completion has run.
    net::HttpResponse exchange(net::HttpRequest request) {
        std::optional<net::HttpResponse> response;
        client.send(std::move(request), [&](net::HttpResponse reply) { response = std::move(reply); });
        runUntil([&] { return response.has_value(); });
        return response.value_or(net::HttpResponse::failure(net::HttpErrorKind::Other, "no completion"));
    }

    void runUntil(const std::function<bool()>& done) {
        EXPECT_TRUE(runMainLoopUntil(done)) << "gave up waiting";
    }

    LoopbackServer server;
    net::HttpClient client;  // after the server: it goes first
};

}  // namespace lumesca::test
