#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiFixture.h"

namespace lumesca::test {

// The experience page and the role badge against every server on loopback ports, with the manual clock, a
// fresh UI, a temporary sandbox and the SDK stand-ins.
class ExperienceGatewayFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a logged-in user of that type ("1" teacher, "3" parent).
    static void logInAs(const std::string& userType, const std::string& userId = "1001");

    // Runs the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done);

    LoopbackApiServers servers;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
};

}  // namespace lumesca::test
