#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"
#include "support/ScopedEnvironment.h"
#include "support/TestCertificateAuthority.h"

namespace lumesca::test {

// A fresh sandbox and database on the manual clock, with every server on loopback ports and the gateway
// answering a teacher's login: verify, login, contacts, class status and the badge poll.
class LoginFixture : public SandboxClockFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    static nlohmann::json loginReply(const std::string& userId, const nlohmann::json& children);
    static nlohmann::json contactsReply();

    // Runs the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done);
    // Whether any file under the sandbox holds `secret`.
    bool sandboxContains(const std::string& secret) const;

    LoopbackApiServers servers;
    LoopbackApiServer& gateway = servers.gateway;

  private:
    std::optional<ScopedConfig> config_;
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
};

}  // namespace lumesca::test
