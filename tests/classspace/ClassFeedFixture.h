#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/ReplyFence.h"
#include "support/SandboxFixture.h"
#include "support/ScopedClassRegistration.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace lumesca {
class MainClassSpaceViewController;
}

namespace lumesca::test {

// The class feed against every server on loopback ports, with the manual clock, a fresh UI, a sandbox and
// the SDK stand-ins. The feed's commands are answered with success until a test says otherwise.
class ClassFeedFixture : public UiFixture {
  protected:
    static constexpr const char* kClassId = "5001";

    void SetUp() override;
    void TearDown() override;

    static void logInAs(const std::string& userType);
    static bool waitUntil(const std::function<bool()>& done);
    // Until every reply to what the feed asked for has been handled (see ReplyFence).
    bool waitForEveryReply();

    // The feed of a class, made by class name and pushed.
    std::shared_ptr<MainClassSpaceViewController> openFeed(int tab, const std::string& classId = kClassId);
    void answer(const std::string& command, nlohmann::json reply);
    std::size_t callsOf(const std::string& command) const;
    std::vector<ServerCall> callsNamed(const std::string& command) const;
    // A served post whose id is `id`.
    static nlohmann::json postJson(const std::string& id);
    // A list reply of posts numbered from `first`.
    static nlohmann::json pageJson(int first, int count);

    LoopbackApiServers servers;
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<UiDriver> driver;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    std::optional<ReplyFence> replies_;
};

}  // namespace lumesca::test
