#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/AccountLeftovers.h"
#include "frame/AppDelegate.h"
#include "platform/net/RecordingTransport.h"
#include "platform/ui/ViewController.h"
#include "screens/IMServerManagerInterface.h"
#include "support/SandboxFixture.h"
#include "support/ScopedClassRegistration.h"
#include "support/ScopedConfig.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedStandardStreams.h"
#include "support/SdkState.h"
#include "support/StatisticsCollector.h"
#include "support/TestCertificateAuthority.h"
#include "support/UiFixture.h"

namespace lumesca::test {

// What was already in place when the launch made its login screen.
struct LaunchSnapshot {
    std::optional<std::string> userAgent;
    unsigned serverEnvironment = 0;
    bool databaseOpen = false;
    std::size_t topicEmoji = 0;
    std::size_t webEmoji = 0;
    bool analyticsStarted = false;
    bool weChatRegistered = false;
};

// Stands in for the login screen until the login issue builds it.
class LoginScreenStandIn : public ui::ViewController {};

// The chat manager the chat subsystem will install; counts its logouts.
class ChatManagerStandIn final : public IMServerManagerInterface {
  public:
    static ChatManagerStandIn& shared();
    // Logs itself out when the account ends, as the chat manager does.
    ChatManagerStandIn()
        : loggedOutWithTheAccount_(AccountLeftovers::shared().whenAccountEnds(
              AccountLeftover::ChatLogin, [] { shared().logoutFromIMServer(); })) {}
    void loginIM() override {}
    void logoutFromIMServer() override { ++logouts; }
    void createCoversation_withChatType(const std::string&, int) override {}
    void PlayAudio_withMsgId_StatusBlock(const std::string&, std::int64_t, PlayAudioStatusBlock) override {}
    int logouts = 0;

  private:
    AccountLeftovers::Registration loggedOutWithTheAccount_;
};

// The application on a manual clock in a fresh sandbox, with every outside service played by the test: the
// patch script's server and the API gateway answer through recording transports (the script's by default
// with no network), the statistics collector listens on loopback when a test asks for it, the standard
// streams are a recording stand-in (a terminal unless a test says otherwise), and a stand-in is registered
// as the login screen.
class AppLaunchFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the delegate and delivers the launch with these options.
    void launch(const nlohmann::json& options = nlohmann::json::object());

    static ui::Application& application() { return ui::Application::shared(); }
    // The payload of a launch from a push.
    static nlohmann::json launchOptionsWithPush(const nlohmann::json& payload) {
        return {{ui::Application::kLaunchOptionsRemoteNotificationKey, payload}};
    }
    // Starts the statistics collector on loopback and sends the statistics there from the next launch on
    // (without it they go to a loopback port where nothing listens).
    StatisticsCollector& useStatisticsCollector();
    // Runs the main loop until `done` holds, for work on other threads (capped in real time).
    static bool waitUntil(const std::function<bool()>& done);

    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<net::RecordingTransport> scriptServer = std::make_shared<net::RecordingTransport>();
    std::shared_ptr<net::RecordingTransport> gateway = std::make_shared<net::RecordingTransport>();
    std::optional<LaunchSnapshot> atLoginScreen;
    std::shared_ptr<LoginScreenStandIn> loginScreen;
    ScopedStandardStreams streams;

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    ScopedEnvironment trust_{"LUMESCA_CA_FILE", TestCertificateAuthority::shared().certificateFile().c_str()};
    ScopedEnvironment noCollectorOverride_{"LUMESCA_STATISTICS_HOST", nullptr};

    std::optional<StatisticsCollector> collector_;
    std::optional<ScopedConfig> config_;
    std::optional<ScopedClassRegistration> login_;
};

}  // namespace lumesca::test
