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

namespace ui {
class NavigationController;
}

namespace lumesca::test {

class UiDriver;

// Flows of the run that leave their number in the joining record: a registration whose order offer is
// declined, a password recovery.
enum class EarlierFlow { Registration, PasswordRecovery };

// The account screens end to end: the manual clock, a fresh UI, a temporary sandbox, the SDK stand-ins
// and every server on loopback ports, with the joining record and the account caches back to a fresh run.
class AccountGatewayFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a login of `account` as the current user, whose account is then open.
    static void logInAs(const std::string& account, const std::string& userId = "1001");
    // Logs `account` in through the server as the login screen does (a parent, by password) and waits until
    // the login has ended.
    void logInThroughTheServer(const std::string& account, const std::string& userId);

    // Runs one of those flows on a screen pushed onto `navigation`, which `driver` shows; it ends back on
    // the top screen.
    void runEarlierFlow(EarlierFlow flow, ui::NavigationController& navigation, UiDriver& driver,
                        const std::string& number);

    // Every call of `command` on the gateway is answered with `body`, encrypted.
    void answerOnGateway(const std::string& command, const nlohmann::json& body);

    // Runs the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done);
    bool waitForGatewayCalls(const std::string& command, std::size_t count);
    std::size_t gatewayCalls(const std::string& command) const;

    // Every file under the sandbox whose bytes contain `text`.
    std::vector<std::string> filesHolding(const std::string& text) const;

    const std::filesystem::path& home() const { return sandbox_.home(); }

    LoopbackApiServers servers;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
};

}  // namespace lumesca::test
