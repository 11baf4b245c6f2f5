#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/SdkState.h"
#include "support/TestCertificateAuthority.h"
#include "support/UiFixture.h"

namespace lumesca::test {

// The campaign features end to end: the manual clock, a fresh UI, a temporary sandbox, the SDK stand-ins and
// every server on loopback ports, with the event manager and the campaign state back to a fresh process.
class CampaignFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in as that user: a new account scope, the login stored as the current user.
    static void logInAs(const std::string& userId, const std::string& userName = "张老师");
    // Puts the clock at a local "yyyy-MM-dd HH:mm:ss" moment of the device's time zone.
    void setNow(const std::string& localTime);

    // Every call of `command` on the gateway is answered with `body`, encrypted.
    void answerOnGateway(const std::string& command, const nlohmann::json& body);
    void replyOnGateway(const std::string& command, ServerReply reply);
    std::size_t gatewayCalls(const std::string& command) const;

    // Runs the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done);

    const std::filesystem::path& home() const { return sandbox_.home(); }

    LoopbackApiServers servers;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
};

}  // namespace lumesca::test
