#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/RecordingTransport.h"
#include "platform/ui/Image.h"
#include "support/LoopbackApiServer.h"
#include "support/LoopbackCircleServer.h"
#include "support/ReplyFence.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace lumesca::test {

// The topic circles against every server on loopback ports, with the manual clock, a fresh UI, a sandbox,
// the SDK stand-ins and an empty shared emoji state. Remote pictures go through `pictures`, which holds
// every request until the test answers it. A navigation stack with a plain home screen is on screen.
class CircleFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    static bool waitUntil(const std::function<bool()>& done);
    // Until every reply to what the screens asked for has been handled (see ReplyFence), for checks that
    // nothing (more) followed.
    bool waitForEveryReply();
    void answer(const std::string& command, nlohmann::json reply);
    std::vector<ServerCall> callsNamed(const std::string& command) const;
    // Pushes the screen without animation and lets it load and appear.
    void show(const std::shared_ptr<ui::ViewController>& screen);
    bool tipShown(const std::string& text) const { return driver->findByText(text) != nullptr; }

    // A picture `width` x `height` of one colour, and its PNG bytes.
    static ui::ImagePtr picture(int width, int height);
    static std::string pngBytes(int width, int height);

  public:
    LoopbackApiServers servers;
    LoopbackCircleServer circles{servers.gateway};

  protected:
    std::shared_ptr<net::RecordingTransport> pictures = std::make_shared<net::RecordingTransport>();
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<UiDriver> driver;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    std::optional<ReplyFence> replies_;
};

}  // namespace lumesca::test
