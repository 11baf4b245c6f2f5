#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ExperienceGatewayFixture.h"
#include "screens/IMServerManagerInterface.h"
#include "support/ScopedEnvironment.h"
#include "support/TestCertificateAuthority.h"
#include "support/UiDriver.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace lumesca::test {

// The chat manager the tab logs out of; counts what it is asked.
class ProfileChatStandIn final : public IMServerManagerInterface {
  public:
    void loginIM() override {}
    void logoutFromIMServer() override { ++logouts; }
    void createCoversation_withChatType(const std::string&, int) override {}
    void PlayAudio_withMsgId_StatusBlock(const std::string&, std::int64_t, PlayAudioStatusBlock) override {}

    int logouts = 0;
};

// A profile screen on top of a navigation stack whose root stands for the login screen, with every server on
// loopback ports, the manual clock, a chat manager stand-in and the badge poll stopped.
class ProfileScreenFixture : public ExperienceGatewayFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A logged-in user of that type ("1" teacher, "3" parent), named 王老师, account 13800000000; `extra` joins the current-user record.
    static void storeUser(const std::string& userType, const nlohmann::json& extra = nlohmann::json::object());
    void answerOnGateway(const std::string& command, const nlohmann::json& body);
    std::size_t gatewayCalls(const std::string& command) const;
    bool waitForGatewayCalls(const std::string& command, std::size_t count);
    // Pushes the screen over the login stand-in and lets it appear.
    void show(const std::shared_ptr<ui::ViewController>& screen);

    UiDriver driver;
    std::shared_ptr<ui::ViewController> loginScreen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ProfileChatStandIn> chat = std::make_shared<ProfileChatStandIn>();

  private:
    // The class-space host answers over TLS with the test authority's certificate.
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
};

}  // namespace lumesca::test
