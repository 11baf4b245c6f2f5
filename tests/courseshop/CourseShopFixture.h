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

namespace lumesca::test {

// What the video player was asked to play.
struct CoursePlay {
    std::shared_ptr<ui::ViewController> presenter;
    std::optional<std::string> title;
    std::string url;
};

// The course shop's screens against the gateway on a loopback port, on a navigation stack in a key window,
// with the manual clock and a fresh sandbox holding a logged-in parent. The video player and the screens of
// the shop's other half are stand-ins that record what they were given.
class CourseShopFixture : public UiFixture {
  protected:
    static constexpr const char* kUserId = "1001";

    void SetUp() override;
    void TearDown() override;

    static void logInAs(const std::string& userId, bool visitor = false);

    void answer(const std::string& command, const nlohmann::json& body);
    void answerWith(const std::string& command, std::function<nlohmann::json(const ServerCall&)> reply);
    std::vector<ServerCall> calls(const std::string& command) const;
    static bool waitUntil(const std::function<bool()>& done);
    bool waitForCalls(const std::string& command, std::size_t count);
    bool waitForText(const std::string& text);
    // Until every reply to what the screens asked for has been handled (see ReplyFence), for checks that
    // nothing (more) followed.
    bool waitForEveryReply();

    // The plain text of a course page address's `extend`: "userId,resId".
    static std::string extendOf(const std::string& pageUrl);

    void push(const std::shared_ptr<ui::ViewController>& screen);
    std::shared_ptr<ui::ViewController> top() const;
    std::size_t depth() const;

    LoopbackApiServers servers;
    std::vector<CoursePlay> plays;
    // The names of the stand-in screens made by class name, in order.
    std::vector<std::string> standInsMade;
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<UiDriver> driver;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    std::optional<ReplyFence> replies_;
    std::vector<std::unique_ptr<ScopedClassRegistration>> standIns_;
};

}  // namespace lumesca::test
