#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/ChatScreenEntry.h"
#include "courseshop/CourseShopScreenEntry.h"
#include "foundation/AccountLeftovers.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "profile/ProfileScreenEntry.h"
#include "screens/BaseViewController.h"
#include "screens/IMServerManagerInterface.h"
#include "support/AvState.h"
#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedClassRegistration.h"
#include "support/ScopedConfig.h"
#include "support/ScopedEnvironment.h"
#include "support/SdkState.h"
#include "support/TestCertificateAuthority.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
class SideslipViewController;
class XTNavigationController;
}  // namespace lumesca

namespace lumesca::test {

// Any screen of another subsystem that the tab root or the container makes by class name: it remembers
// which name it was made under and what it was handed.
class TabRootScreenStandIn : public BaseViewController,
                             public ChatScreenEntry,
                             public HomeSchoolScreenEntry,
                             public ProfileScreenEntry,
                             public CourseShopScreenEntry {
  public:
    explicit TabRootScreenStandIn(std::string madeAs) : madeAs(std::move(madeAs)) {}
    void initWithBack(bool back) override { withBack = back; }
    void setIsShowRecipientList(bool show) override { showsRecipientList = show; }
    void setType(const std::string& userType) override { type = userType; }
    void setFromSide(bool side) override { entryFromSide = side; }

    std::string madeAs;
    std::optional<bool> withBack;
    std::optional<bool> showsRecipientList;
    std::optional<std::string> type;
    std::optional<bool> entryFromSide;
};

// The chat manager the chat subsystem will install; counts what it is asked.
class TabRootChatStandIn final : public IMServerManagerInterface {
  public:
    // One that logs itself out when the account ends, as the chat manager does.
    static std::shared_ptr<TabRootChatStandIn> make() {
        auto chat = std::make_shared<TabRootChatStandIn>();
        chat->loggedOutWithTheAccount_ = AccountLeftovers::shared().whenAccountEnds(
            AccountLeftover::ChatLogin, chat, &TabRootChatStandIn::logoutFromIMServer);
        return chat;
    }
    void loginIM() override { ++logins; }
    void logoutFromIMServer() override { ++logouts; }
    void createCoversation_withChatType(const std::string&, int) override {}
    void PlayAudio_withMsgId_StatusBlock(const std::string&, std::int64_t, PlayAudioStatusBlock) override {}

    int logins = 0;
    int logouts = 0;

  private:
    AccountLeftovers::Registration loggedOutWithTheAccount_;
};

// The logged-in frame on the manual clock: a fresh sandbox and UI, the SDK stand-ins, every server on
// loopback ports, a chat manager stand-in, and stand-ins registered under the class names of the screens
// the frame opens. The gateway answers "uploadversion" (same version, no offer) and "push_login" unless a
// test says otherwise.
class MainTabBarFixture : public UiFixture {
  protected:
    static constexpr const char* kInstalledBuild = "20";
    // The download address of the gateway's default version reply.
    static constexpr const char* kSameVersionUrl = "https://store.test/same";

    void SetUp() override;
    void TearDown() override;

    // Stores a login as the login transaction would: the current-user record, the role and the token.
    static void storeLogin(const std::string& role, const std::string& userId = "5001");
    void answerOnGateway(const std::string& command, const nlohmann::json& body);
    static nlohmann::json versionReply(const nlohmann::json& data);

    // Registers a stand-in under every name in `names` (beyond the ones the fixture registers).
    void registerStandIns(const std::vector<std::string>& names);
    // The stand-ins made so far under that name, oldest first.
    std::vector<std::shared_ptr<TabRootScreenStandIn>> made(const std::string& name) const;

    // The side-menu container as the login screen shows it: made by name around the tab root and pushed
    // without animation on a root stack above a stand-in login screen, the stack becoming the driver's root.
    struct ShownContainer {
        std::shared_ptr<XTNavigationController> root;
        std::shared_ptr<SideslipViewController> container;
    };
    ShownContainer showSideslipContainer();

    static bool waitUntil(const std::function<bool()>& done);
    std::size_t gatewayCalls(const std::string& command) const;
    bool waitForGatewayCalls(const std::string& command, std::size_t count);

    LoopbackApiServers servers;
    UiDriver driver;
    std::shared_ptr<TabRootChatStandIn> chat = TabRootChatStandIn::make();

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    ScopedAvState av_;
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
    std::optional<ScopedConfig> config_;
    std::vector<std::unique_ptr<ScopedClassRegistration>> standIns_;
    std::map<std::string, std::vector<std::shared_ptr<TabRootScreenStandIn>>> made_;
};

}  // namespace lumesca::test
