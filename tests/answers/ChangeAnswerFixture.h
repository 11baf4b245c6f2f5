#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/ReplyFence.h"
#include "support/SandboxFixture.h"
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

// How the server answers a change: it took it, it refused it, or no reply came through.
enum class ChangeAnswerKind { Taken, Refused, Failed };

// Screens against every server on loopback ports, on a navigation stack in a key window, with the manual
// clock, a fresh sandbox and a fresh account. One change command's answer is held until the test lets it
// go, so the page that sent it can be left first; the server holds the change only from then on, as a slow
// server would, so a screen that reloads meanwhile still finds the item as it was. Whatever nothing
// answers is answered as a plain success.
class ChangeAnswerFixture : public UiFixture {
  public:
    static constexpr const char* kUserId = "1001";

    void SetUp() override;
    void TearDown() override;

    // What the scenes of the change table use: every helper below is public for them.

    // A teacher ("1") or a parent ("3"), logged in as kUserId.
    static void logInAs(const std::string& userType);

    // The gateway and the class-space host both answer `command` so: the client sends it to one of them.
    void answer(const std::string& command, std::function<nlohmann::json(const ServerCall&)> reply);
    // `command` is answered `kind`ly once let go: `taken` or `refused` as its reply, or an HTTP error.
    void holdAnswer(const std::string& command, ChangeAnswerKind kind, nlohmann::json taken,
                    nlohmann::json refused);
    // The held answer goes; a taken change is the server's from now on.
    void letAnswerGo();
    // Whether the server holds the change (what its lists and details answer from).
    bool serverTookIt() const { return *took_; }

    std::size_t callsOf(const std::string& command);
    static bool waitUntil(const std::function<bool()>& done);
    bool waitForCalls(const std::string& command, std::size_t count);
    // Until every reply to what the screens asked for has been handled (see ReplyFence).
    bool waitForEveryReply();
    // The same, but for the held answer while it is held: what a screen asked before it is answered.
    bool waitForEveryReplyButTheHeldOne();

    void push(const std::shared_ptr<ui::ViewController>& screen);
    // The person goes back from the page on top.
    void goBack();

    // The class-space host is a TLS server of the test authority.
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
    LoopbackApiServers servers;
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<UiDriver> driver;

  private:
    std::vector<LoopbackApiServer*> commandServers();

    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
    std::optional<ReplyFence> replies_;
    std::shared_ptr<ReplyGate> gate_ = std::make_shared<ReplyGate>();
    ChangeAnswerKind kind_ = ChangeAnswerKind::Taken;
    std::string heldCommand_;
    bool answerGone_ = false;
    const std::shared_ptr<std::atomic<bool>> took_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace lumesca::test
