#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"
#include "support/ScopedEnvironment.h"
#include "support/SecretWalk.h"
#include "support/TestCertificateAuthority.h"
#include "support/UiFixture.h"

namespace lumesca::test {

// A teacher of one class logs in through the gateway on a loopback port, in this process, on the manual
// clock and a fresh sandbox; the test then walks the sandbox for what the session left at rest.
class SecretsFixture : public UiFixture {
  protected:
    static constexpr const char* kAccount = "13812345678";
    static constexpr const char* kUserName = "周老师";
    static constexpr const char* kUserId = "5063";
    // The gateway hands out a new session with each login.
    static std::string sessionToken(int login) { return "SessTok" + std::to_string(login) + "Qz8Vw3Lm"; }

    void SetUp() override;
    void TearDown() override;

    // Logs in with what the user typed as `type` ("1" a password, "2" an SMS code); whether it succeeded.
    bool logIn(const std::string& typed, const std::string& type);
    // Logs out as the menu's switch of account does.
    void logOut();

    // The sandbox's findings for the secrets, with the account's number, name and tokens as account data.
    std::vector<SecretFinding> walk(const std::vector<Secret>& secrets) const;

    const std::filesystem::path& home() const { return sandbox_.home(); }

    LoopbackApiServers servers;

  private:
    ScopedSandbox sandbox_;
    std::optional<ScopedConfig> config_;
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
    int logins_ = 0;
};

}  // namespace lumesca::test
