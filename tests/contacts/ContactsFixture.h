#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace lumesca {
class ADTIMContacter;
class ContactViewController;
}

namespace lumesca::test {

// The contact screens over a navigation stack whose root stands for the screen that opened them, with
// every server on loopback ports, real SQLite in a temporary sandbox, the manual clock, a fresh UI and the
// SDK stand-ins. Nobody is logged in until a test says so.
class ContactsFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A logged-in user: "1" teacher, "3" parent; on the carrier network unless told otherwise.
    static void logIn(const std::string& userId, const std::string& userType, const std::string& name = "张三",
                      bool onCarrierNetwork = true);
    // A "grouplistnew" member and class entry.
    static nlohmann::json member(const std::string& userId, const std::string& name, const std::string& type,
                                 const nlohmann::json& extra = nlohmann::json::object());
    static nlohmann::json classEntry(long long classId, const std::string& name, const nlohmann::json& members);
    static nlohmann::json groupList(const nlohmann::json& classes, int hasShortDn = 0);
    // Stores the classes for the logged-in user, as a refresh would.
    static void storeClasses(const nlohmann::json& classes, int hasShortDn = 0);

    void answerOnGateway(const std::string& command, const nlohmann::json& body);
    std::size_t gatewayCalls(const std::string& command) const;
    bool waitForGatewayCalls(const std::string& command, std::size_t count);
    static bool waitUntil(const std::function<bool()>& done);

    // The contacts tab from the class registry, pushed over the root and shown, its first list loaded.
    std::shared_ptr<ContactViewController> showTab(bool back = false);
    void show(const std::shared_ptr<ui::ViewController>& screen);
    // The tab's sections as text: "T:<teacher>,<teacher>|<header>:<parent>,...".
    static std::string sectionsOf(const ContactViewController& tab);
    // The tab's first parent and first teacher, null when there is none.
    static std::shared_ptr<ADTIMContacter> firstParentOf(const ContactViewController& tab);
    static std::shared_ptr<ADTIMContacter> firstTeacherOf(const ContactViewController& tab);

    LoopbackApiServers servers;
    UiDriver driver;
    std::shared_ptr<ui::ViewController> opener;
    std::shared_ptr<ui::NavigationController> navigation;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
};

}  // namespace lumesca::test
