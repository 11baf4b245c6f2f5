#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedClassRegistration.h"
#include "support/ScopedEnvironment.h"
#include "support/SdkState.h"
#include "support/TestCertificateAuthority.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace lumesca::test {

// The app centre's screens against every server on loopback ports, on a navigation stack in a key window,
// with the manual clock, a temporary sandbox and the SDK stand-ins. The course shop's main screen is a
// stand-in titled with its class name.
class AppCentreFixture : public UiFixture {
  protected:
    static constexpr const char* kCourseShopClass = "KXNewMainViewController";

    void SetUp() override;
    void TearDown() override;

    // Stores a logged-in user of that type ("1" teacher, "3" parent).
    static void logInAs(const std::string& userType, const std::string& userId = "1001");

    // Every call of `command` on the gateway is answered with `body`, encrypted.
    void answer(const std::string& command, const nlohmann::json& body);
    void answerWith(const std::string& command, std::function<nlohmann::json(const ServerCall&)> reply);
    std::vector<ServerCall> calls(const std::string& command) const;

    // Runs the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done);
    // Waits until the gateway has seen `count` calls of `command`.
    bool waitForCalls(const std::string& command, std::size_t count);

    // A reply object of app records, {"result": "1", "data": apps}.
    static nlohmann::json goodReply(nlohmann::json apps);
    // An app record with its id and name and any further fields.
    static nlohmann::json app(int id, nlohmann::json fields = nlohmann::json::object());
    static nlohmann::json apps(int count, nlohmann::json fields = nlohmann::json::object());

    void push(const std::shared_ptr<ui::ViewController>& screen);
    std::shared_ptr<ui::ViewController> top() const;
    std::size_t depth() const;

    LoopbackApiServers servers;
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<UiDriver> driver;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
    std::unique_ptr<ScopedClassRegistration> courseShop_;
};

}  // namespace lumesca::test
