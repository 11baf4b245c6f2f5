#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ChatStoreFixture.h"
#include "halyard/VYImKit.h"
#include "support/AvState.h"
#include "support/LoopbackBroker.h"
#include "support/LoopbackChatServer.h"

namespace lumesca::test {

// Records what the kit tells its listeners, and whether each message was in the store by then.
class RecordingKitListener : public halyard::HalyardDelegate, public halyard::HalyardConnectDelegate {
  public:
    struct Event {
        std::string kind;  // "receive", "sent", "connect", "disconnect", "login again", "logged in again"
        halyard::VYMessagePtr message;
        std::int32_t status = -1;  // the message's status at the call
        bool stored = false;
        int code = -1;  // connection codes and login results
    };

    void recevieMessage(const halyard::VYMessagePtr& message) override;
    void completionSendMessage(const halyard::VYMessagePtr& message) override;
    void didConnect(int code) override;
    void didDisConnect(int code) override;
    void willLoginAgain() override;
    void didLoginAgain(int result) override;

    std::vector<Event> events() const;
    std::vector<Event> eventsOf(const std::string& kind) const;

  private:
    void record(Event event);

    mutable std::mutex mutex_;  // guards events_
    std::vector<Event> events_;
};

// The kit over a session of its own, pointed at a loopback chat server and broker, with user 4711 (prefix
// "a1_") known to the server, on the manual clock at the store fixture's start.
class ChatKitFixture : public ChatStoreFixture {
  protected:
    static constexpr const char* kAccount = "Teacher01";
    static constexpr const char* kPassword = "secret-pass";
    static constexpr std::int32_t kUserId = 4711;
    static constexpr const char* kPrefix = "a1_";
    static constexpr const char* kIdentification = "a1_4711";

    void SetUp() override;
    void TearDown() override;

    // Logs in and waits for the completion's result.
    std::int32_t login(const std::string& account = kAccount, const std::string& password = kPassword,
                       const std::optional<std::string>& token = std::nullopt, bool badge = true);
    // Logs in, points the kit at the broker with the listener, and drives until CONNACK 0 reached it.
    void loginAndConnect();
    std::int32_t logout();

    // Runs what the send-file queue, the session's queue, the broker, the client's loop, the store and the
    // main loop have due now.
    void settle();
    // The same but for the main loop, which is held back: what the kit hands it waits there, as on a phone
    // whose main thread is busy.
    void settleHoldingMainLoop();
    // Settles, then moves the clock half a second at a time until `done` holds (at a real-time ceiling).
    bool driveUntil(const std::function<bool()>& done);
    // driveUntil with the main loop held back.
    bool driveHoldingMainLoopUntil(const std::function<bool()>& done);
    // Runs the main loop until `done` holds (at a real-time ceiling).
    bool waitUntil(const std::function<bool()>& done);
    // Runs `task` on the send-file queue and waits for it.
    static void sendFileQueueSync(const std::function<void()>& task) {
        halyard::VYImKit::sendFileDispatchQueue().sync(task);
    }
    // Waits until the kit's log file holds the text, at least `times` times.
    bool waitForLogged(const std::string& text, std::size_t times = 1);

    // The kit turns the voice engine's automatic speaker on when it is made: the engine's audio is the test's.
    ScopedAvState avState;
    LoopbackBroker broker;
    LoopbackChatServer chatServer{&broker};
    std::shared_ptr<halyard::TGSession> session;
    std::shared_ptr<halyard::VYImKit> kit;
    std::shared_ptr<RecordingKitListener> listener = std::make_shared<RecordingKitListener>();

  private:
    bool drive(const std::function<bool()>& done, bool runMainLoop);
};

}  // namespace lumesca::test
