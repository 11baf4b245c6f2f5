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
#include "support/ScopedConfig.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace ui {
class Alert;
class NavigationController;
class ViewController;
}  // namespace ui

namespace lumesca {
class AppDelegate;
}

namespace lumesca::test {

// The city channel's screens against every server on loopback ports, on a navigation stack in a key
// window, with the manual clock, a temporary sandbox, the SDK stand-ins and the app delegate that routes
// WeChat's return to its receiver. A teacher of city "330100" ("杭州") is logged in.
class CityFixture : public UiFixture {
  public:
    // {"result": "1", key: list}.
    static nlohmann::json good(const std::string& key, nlohmann::json list);
    // `count` records {"id": first + i, "name": "<prefix><id>"}.
    static nlohmann::json records(int count, int first = 1, const std::string& prefix = "项");

  protected:
    static constexpr const char* kUserId = "1001";
    static constexpr const char* kCityId = "330100";

    void SetUp() override;
    void TearDown() override;

    // The stored login: user type "1" teacher or "3" parent, and the stored school type, when given.
    static void logInAs(const std::string& userType, std::optional<nlohmann::json> schoolType = std::nullopt);

    // Every call of `command` on the gateway is answered with `body`, encrypted.
    void answer(const std::string& command, const nlohmann::json& body);
    void answerWith(const std::string& command, std::function<nlohmann::json(const ServerCall&)> reply);
    // The same, held until `gate` opens.
    void answerHeld(const std::string& command, const nlohmann::json& body, std::shared_ptr<ReplyGate> gate);
    std::vector<ServerCall> calls(const std::string& command) const;
    // The values of one field over every call of `command`, in the order the server saw them.
    std::vector<std::string> fieldOfCalls(const std::string& command, const std::string& field) const;

    // Runs the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done);
    bool waitForCalls(const std::string& command, std::size_t count);
    // Waits until every reply to what the client sent has reached its callbacks, for checks that nothing
    // (more) followed.
    void settle();

    void push(const std::shared_ptr<ui::ViewController>& screen);
    std::shared_ptr<ui::ViewController> top() const;
    std::size_t depth() const;
    void popTop();

    // The front-most alert as "title/message", pressed away; "none" when no alert shows.
    std::string takeAlert();
    // WeChat comes back to the app with a send response of this code.
    static bool weChatAnswers(int code);

    // The text the detail page's param decrypts to; nothing when the address has no param.
    static std::optional<std::string> decryptedParam(const std::string& address);

    LoopbackApiServers servers;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<UiDriver> driver;

  private:
    ScopedSandbox sandbox_;
    std::optional<ReplyFence> replies_;
    ScopedSdkState sdk_;
    std::optional<ScopedConfig> config_;
};

}  // namespace lumesca::test
