/*
 * Runs the chat kit against a loopback chat server and broker, and records what it reports to its
 * listeners. The listener notes each callback along with the message's status and whether the
 * store held it at that moment. The fixture builds session and kit on top of the store fixture and
 * takes them down before the store goes. Work passes between several queues, the broker, the
 * client's loop and the main loop, so the settle methods visit them in a fixed order. The drive
 * methods alternate settling with steps of the manual clock until a condition holds.
 */
#include "ChatKitFixture.h"

#include <chrono>

#include "halyard/IMLog.h"
#include "halyard/MosquittoClient.h"
#include "halyard/OstraVoiceMsgEngine.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/os/Clock.h"
#include "platform/os/Device.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void RecordingKitListener::record(Event event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

// The status and the store lookup are taken during the callback, because the message is shared and
// may change later. With no store open, the event counts as not stored. Both are worked out before
// record takes the lock.
void RecordingKitListener::recevieMessage(const halyard::VYMessagePtr& message) {
    const auto store = halyard::MTDatabaseShared();
    record({"receive", message, message->mStatus, store && store->getMessageByMid(message->msgID) != nullptr});
}

void RecordingKitListener::completionSendMessage(const halyard::VYMessagePtr& message) {
    const auto store = halyard::MTDatabaseShared();
    record({"sent", message, message->mStatus, store && store->getMessageByMid(message->msgID) != nullptr});
}

void RecordingKitListener::didConnect(int code) { record({"connect", nullptr, -1, false, code}); }
void RecordingKitListener::didDisConnect(int code) { record({"disconnect", nullptr, -1, false, code}); }
void RecordingKitListener::willLoginAgain() {
    // The code keeps its default of -1, as there is no result yet.
    record({"login again", nullptr, -1, false});
}
void RecordingKitListener::didLoginAgain(int result) {
    record({"logged in again", nullptr, -1, false, result});
}

std::vector<RecordingKitListener::Event> RecordingKitListener::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<RecordingKitListener::Event> RecordingKitListener::eventsOf(const std::string& kind) const {
    std::vector<Event> found;
    // Works on the copy that events() returns, so the lock is not held while filtering.
    for (auto& event : events()) {
        if (event.kind == kind) {
            found.push_back(event);
        }
    }
    return found;
}

// The device and the voice engine are reset before the kit is made, and the server knows the user
// before any login. The listener is added last, after the send-file queue has settled.
void ChatKitFixture::SetUp() {
    ChatStoreFixture::SetUp();
    os::Device::resetForTesting();
    halyard::OstraVoiceMsgEngine::resetForTesting();
    chatServer.addUser(kAccount, kUserId, kPrefix);
    session = halyard::TGSession::make();
    kit = halyard::VYImKit::init(session);
    kit->setHttpServerAddress(chatServer.hostAndPort());
    // The clock's first answer is in before a test asks again.
    ASSERT_TRUE(waitForLogged("{\"time\":"));
    settleQueue(halyard::VYImKit::sendFileDispatchQueue());
    kit->addMessageListener(listener);
}

// The order matters: the session is cleared first, then the work this causes is run, then kit and
// session are released, and only then does the base class close the store.
void ChatKitFixture::TearDown() {
    session->setActionMessageBlock(nullptr);
    session->clear();
    // What the teardown queued (failed publishes, late replies) runs now, while the store is still there.
    settle();
    runPending();
    // An empty task run synchronously holds the teardown until the network queue has dealt with
    // what the main loop's last run gave it.
    session->networkDispatchQueue().sync([] {});
    kit.reset();
    session.reset();
    halyard::OstraVoiceMsgEngine::resetForTesting();
    os::Device::resetForTesting();
    ChatStoreFixture::TearDown();
}

std::int32_t ChatKitFixture::login(const std::string& account, const std::string& password,
                                   const std::optional<std::string>& token, bool badge) {
    std::optional<std::int32_t> result;
    kit->login_password_tokenID_badge_complition(account, password, token, badge,
                                                 [&result](std::int32_t code) { result = code; });
    // Driven, so the retries of failed attempts come too.
    EXPECT_TRUE(driveUntil([&] { return result.has_value(); })) << "the login never completed";
    // -100 stands for a completion that never came. The check above is an EXPECT because a gtest
    // ASSERT cannot be used in a function that returns a value.
    return result.value_or(-100);
}

void ChatKitFixture::loginAndConnect() {
    // The broker first: a session started without it would try its default address meanwhile.
    kit->connectHost_Port_ConnectDelegate("127.0.0.1", broker.port(), listener);
    ASSERT_EQ(login(), 0);
    // Looks at the latest connect event, so an earlier refused attempt does not matter, and also
    // waits until the session has its first data.
    ASSERT_TRUE(driveUntil([&] {
        const auto connects = listener->eventsOf("connect");
        return !connects.empty() && connects.back().code == 0 && !session->isWaitingForFirstData();
    }));
}

std::int32_t ChatKitFixture::logout() {
    std::optional<std::int32_t> result;
    kit->logout([&result](std::int32_t code) { result = code; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); })) << "the logout never completed";
    return result.value_or(-100);
}

void ChatKitFixture::settle() {
    settleHoldingMainLoop();
    runPending();
}

// Goes from the send-file queue out to the broker and the client, then back through the same
// queues, since replies can queue new work there. The store comes last, so it takes in what those
// queues wrote.
void ChatKitFixture::settleHoldingMainLoop() {
    settleQueue(halyard::VYImKit::sendFileDispatchQueue());
    settleQueue(session->networkDispatchQueue());
    ASSERT_TRUE(broker.settle());
    std::shared_ptr<halyard::MosquittoClient> client;
    // The client is fetched on the session's own queue, and the shared pointer keeps it alive
    // while its loop settles.
    session->networkDispatchQueue().sync([&] { client = session->mqttClient(); });
    if (client) {
        ASSERT_TRUE(settleClientLoop(*client));
    }
    settleQueue(session->networkDispatchQueue());
    settleQueue(halyard::VYImKit::sendFileDispatchQueue());
    drainDatabaseQueue();
}

bool ChatKitFixture::driveUntil(const std::function<bool()>& done) { return drive(done, true); }

bool ChatKitFixture::driveHoldingMainLoopUntil(const std::function<bool()>& done) { return drive(done, false); }

// Settles once before the first check, so a condition already met costs no clock time. Something
// due in 2 s takes four steps of 0.5 s. The ceiling is measured on the steady clock, because the
// manual one moves only when told to.
bool ChatKitFixture::drive(const std::function<bool()>& done, bool runMainLoop) {
    const auto settleOnce = [this, runMainLoop] { runMainLoop ? settle() : settleHoldingMainLoop(); };
    const auto deadline = std::chrono::steady_clock::now() + kRealTimeCeiling;
    settleOnce();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        clock().advance(0.5);
        settleOnce();
    }
    return true;
}

bool ChatKitFixture::waitUntil(const std::function<bool()>& done) { return runMainLoopUntil(done); }

// Flushes and rereads the whole log on every check. Matches do not overlap, since the search
// resumes behind the last one: "aa" is found twice in "aaaa". A log file that is not there yet
// counts as no matches.
bool ChatKitFixture::waitForLogged(const std::string& text, std::size_t times) {
    return runMainLoopUntil([&text, times] {
        halyard::IMLogFlush();
        const auto log = os::readFile(os::Sandbox::documents() / "application-0.log");
        std::size_t found = 0;
        for (auto at = log ? log->find(text) : std::string::npos; at != std::string::npos;
             at = log->find(text, at + text.size())) {
            ++found;
        }
        return found >= times;
    });
}

}  // namespace lumesca::test
