#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/ApiTypes.h"
#include "api/HttpConnctionManager.h"
#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"
#include "support/ScopedEnvironment.h"
#include "support/TestCertificateAuthority.h"

namespace lumesca::test {

// What one request's callbacks received.
struct Outcome {
    int calls = 0;
    std::optional<nlohmann::json> reply;
    std::optional<ApiError> error;
    ApiOperationPtr operation;
    bool operationReported = false;

    SuccessBlock success() {
        return [this](const nlohmann::json& value) {
            ++calls;
            reply = value;
        };
    }
    FailedBlock failure() {
        return [this](const ApiOperationPtr& failed, const ApiError& why) {
            ++calls;
            error = why;
            operation = failed;
            operationReported = failed != nullptr;
        };
    }
};

// The client against every server on loopback ports, in a fresh sandbox on the manual clock, trusting the
// test certificate authority.
class ApiFixture : public SandboxClockFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    static HttpConnctionManager& client() { return HttpConnctionManager::sharedInstance(); }

    // Stores a login: the current-user record and the defaults' "usertoken".
    static void logIn(const std::string& token, const std::string& userId = "1001");

    // Runs the main loop until the outcome has its callback (real time capped).
    static bool waitFor(const Outcome& outcome);
    // Runs the main loop until the server has seen `count` calls.
    static bool waitForCalls(const LoopbackApiServer& server, std::size_t count);
    // Runs the main loop until `done` holds.
    static bool waitUntil(const std::function<bool()>& done);
    // Sends through `send` and expects the failure callback alone, with an error of `kind` and no operation,
    // on a later loop turn, as a reply would come.
    static void expectLaterFailure(const std::string& what, ApiError::Kind kind,
                                   const std::function<void(Outcome&)>& send);

    // Every handler answers this reply.
    static LoopbackApiServer::Handler answer(ServerReply reply) {
        return [reply](const ServerCall&) { return reply; };
    }
    static nlohmann::json okReply() { return {{"result", "1"}, {"msg", "ok"}}; }

    LoopbackApiServers servers;

  private:
    std::optional<ScopedConfig> config_;
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
};

}  // namespace lumesca::test
