#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChatKitFixture.h"
#include "SchoolStore.h"
#include "frame/AppDelegate.h"
#include "platform/net/RecordingTransport.h"
#include "support/LoopbackApiServer.h"
#include "support/ScopedConfig.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedStandardStreams.h"
#include "support/ScratchDirectory.h"
#include "support/SdkState.h"
#include "support/StatisticsCollector.h"
#include "support/TestCertificateAuthority.h"

namespace lumesca {
class MainTabBarViewController;
}

namespace ui {
class NavigationController;
}

namespace lumesca::test {

// The whole client launched in this process on the manual clock and logged in as the seeded school's
// teacher through the login screen, against the school's gateway, the chat HTTP server and broker and the
// statistics collector, all on loopback ports. The chat kit runs over a session of its own so that the
// test can wait for its queues; the app reaches it through the real chat manager.
class WeekFixture : public ChatKitFixture {
  public:
    // The seeded teacher and the parent who writes, as the chat service knows them.
    static constexpr const char* kTeacherChatAccount = "1034_5001";
    static constexpr const char* kParentChatAccount = "1034_6001";

  protected:
    void SetUp() override;
    void TearDown() override;

    // Launches, types the teacher's account and password, and drives until the tab root shows and chat
    // is connected.
    void launchAndLogIn();

    // Moves the clock `seconds` forward in steps, running the main loop's timers in order and letting the
    // chat kit, the broker and the database catch up after each step.
    void pass(double seconds, double step);
    // With every server up: drives until `done` holds and no upload, poll or chat exchange is under way.
    bool quiesce(const std::function<bool()>& done);
    // Runs the main loop, the clock standing still, until no statistics upload waits for its reply. The
    // week moves its clock an hour on in far less than a second, and an upload takes seconds of real time on
    // a busy machine: left behind, uploads pile up until the client's own real-time limit ends one the
    // collector has already taken (so its events go again, as the client must do with a reply it never saw),
    // and an outage of a later minute lands on an upload of an earlier hour. A phone's hour does neither.
    bool finishUploads();

    // A text from the parent to the teacher, published by the broker as the parent's client would.
    void parentSends(const std::string& text);
    // How many of the teacher's stored chat rows with the parent carry exactly this text.
    std::size_t storedCopiesOf(const std::string& text) const;

    // Both take the servers down or bring them back, keeping what they hold.
    void setBrokerDown(bool down);
    void setGatewayDown(bool down);

    std::shared_ptr<MainTabBarViewController> tabRoot() const;
    std::shared_ptr<ui::NavigationController> rootNavigation() const;
    bool chatConnected();

    std::shared_ptr<AppDelegate> delegate;
    LoopbackApiServers servers;
    StatisticsCollector collector;

  private:
    ScratchDirectory schoolFolder_{"lumesca-week-school"};
    std::unique_ptr<localstack::SchoolStore> school_;
    std::shared_ptr<net::RecordingTransport> scriptServer_ = std::make_shared<net::RecordingTransport>();
    ScopedSdkState sdk_;
    ScopedStandardStreams streams_;
    ScopedEnvironment trust_{"LUMESCA_CA_FILE", TestCertificateAuthority::shared().certificateFile().c_str()};
    ScopedEnvironment noCollectorOverride_{"LUMESCA_STATISTICS_HOST", nullptr};
    std::optional<ScopedConfig> config_;
};

// What the kernel counts as this process's resident memory, from /proc/self/statm.
std::size_t residentBytes();
// The heap in use as the allocator counts it: under AddressSanitizer its own count of live allocations,
// otherwise nothing.
std::optional<std::size_t> liveHeapBytes();
// Under AddressSanitizer, prints the live heap grouped by allocation stack to standard error; otherwise nothing.
void printLiveHeapProfile();

}  // namespace lumesca::test
