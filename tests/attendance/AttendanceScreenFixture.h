#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace lumesca::test {

// The attendance and vote screens over a navigation stack whose root stands for the screen that opened
// them, with every server on loopback ports, the manual clock, a fresh UI, a temporary sandbox and the SDK
// stand-ins. A parent (user "5001") with child "7001" selected is logged in.
class AttendanceScreenFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    void answerOnGateway(const std::string& command, const nlohmann::json& body);
    std::size_t gatewayCalls(const std::string& command) const;
    bool waitForGatewayCalls(const std::string& command, std::size_t count);
    // Runs the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done);
    // Pushes the screen over the root and lets it appear.
    void show(const std::shared_ptr<ui::ViewController>& screen);
    bool tipShown(const std::string& text) const { return driver.findByText(text) != nullptr; }

    LoopbackApiServers servers;
    UiDriver driver;
    std::shared_ptr<ui::ViewController> opener;
    std::shared_ptr<ui::NavigationController> navigation;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
};

}  // namespace lumesca::test
