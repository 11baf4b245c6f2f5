// The parent's phone (a program of its own) killed with SIGKILL at a chosen step of a send and opened again
// on the same home: what she sent shows once, sent as the broker knows it or failed with a 重发 that gives
// the teacher (in the test) one copy, however many launches ended before a chat login was answered.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChatPeerFixture.h"
#include "foundation/ADTChatMessage.h"
#include "support/LoopbackBroker.h"
#include "support/LoopbackChatServer.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// Fields of the parent's "shown" and "sent" lines (see ChatPeer).
constexpr std::size_t kSendKillKind = 2;
constexpr std::size_t kSendKillStatus = 3;
constexpr std::size_t kSendKillWhat = 4;
// Nothing listens there: a phone without a network finds no chat server.
constexpr const char* kSendKillNoServer = "127.0.0.1:1";

enum class SendLink { Alive, Dead };

struct KitTookCase {
    int kind;
    SendLink link;

    std::string name() const {
        return std::string(kind == ChatContentType::Text ? "text" : "picture") +
               (link == SendLink::Alive ? ", link alive" : ", link dead");
    }
};

// How the launch after the one killed as the acknowledgement came ends before its chat login is answered.
enum class ShortLaunch { Killed, ClosedOffline };

class ChatSendKillTest : public ChatPeerFixture {
  protected:
    // The teacher's rows of messages from the parent of that kind (of texts, those saying `text`).
    std::size_t teacherHasFromParent(int kind, const std::string& text) const {
        std::size_t count = 0;
        for (const auto& row : teacherRows(false)) {
            count += row->m_isFromSelf == 0 && row->m_contentType == kind &&
                             (kind != ChatContentType::Text || row->m_strMessageBody == text)
                         ? 1
                         : 0;
        }
        return count;
    }

    // The parent's own rows of the chat with the teacher as its chat screen shows them.
    std::vector<std::vector<std::string>> shownOwnAtParent() {
        return parentAnswer(std::string("show ") + kTeacherAccount, "shown", "shown-end");
    }

    // The parent sends a text the teacher then has: whatever the parent's phone still had to send went
    // before.
    void parentSendsMarker(const std::string& text) {
        tellParent(std::string("send-text ") + kTeacherAccount + " " + text);
        const auto sent = parentLine("sent");
        ASSERT_TRUE(sent) << parent->output();
        ASSERT_EQ(sent->at(kSendKillStatus), std::to_string(ChatMessageStatus::Sent)) << parent->output();
        ASSERT_TRUE(driveUntil([&] {
            const auto rows = teacherRows(false);
            return std::ranges::any_of(rows,
                                       [&text](const auto& row) { return row->m_strMessageBody == text; });
        })) << teacherRows(false).size()
            << " rows; " << parent->output();
    }
};

// Killed just after the chat kit took the message: before the row was written, where the row came second.
TEST_F(ChatSendKillTest, AMessageTheKitTookBeforeTheSenderWasKilledShowsOnceAndReachesTheTeacherOnce) {
    const std::vector<KitTookCase> cases = {{ChatContentType::Text, SendLink::Alive},
                                            {ChatContentType::Text, SendLink::Dead},
                                            {ChatContentType::Picture, SendLink::Alive},
                                            {ChatContentType::Picture, SendLink::Dead}};
    int serial = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name());
        ++serial;
        const std::string text = "作业收到了" + std::to_string(serial);
        const std::size_t shownBefore = shownOwnAtParent().size();
        const std::size_t teacherBefore = teacherHasFromParent(each.kind, text);
        const std::int64_t keptBefore = parentKitMessages("out = 1").value_or(0);
        const std::int64_t acknowledgedBefore = parentKitMessages("out = 1 AND send_state = 1").value_or(0);
        broker.setSwallowsPublishes(each.link == SendLink::Dead);
        tellParent("freeze-at-kit");
        tellParent(each.kind == ChatContentType::Text
                       ? std::string("send-text ") + kTeacherAccount + " " + text
                       : std::string("send-picture ") + kTeacherAccount + " 64 48");
        ASSERT_TRUE(parentLine("frozen")) << parent->output();
        if (each.link == SendLink::Alive) {
            ASSERT_TRUE(driveUntil([&] {
                return parentKitMessages("out = 1 AND send_state = 1") == acknowledgedBefore + 1;
            })) << "the broker acknowledged it to the parent's chat kit";
            ASSERT_TRUE(
                driveUntil([&] { return teacherHasFromParent(each.kind, text) == teacherBefore + 1; }));
        } else {
            ASSERT_TRUE(driveUntil([&] { return parentKitMessages("out = 1") == keptBefore + 1; }))
                << "the parent's chat kit filed it";
        }

        killParent();
        broker.setSwallowsPublishes(false);
        startParent();
        ASSERT_TRUE(parentLine("ready")) << parent->output();

        const auto shown = shownOwnAtParent();
        if (shown.size() != shownBefore + 1) {
            // The next case starts from what this one left.
            ADD_FAILURE() << "shown " << shown.size() - shownBefore << " times: " << parent->output();
            continue;
        }
        const auto& newest = shown.back();
        EXPECT_EQ(newest.at(kSendKillKind), std::to_string(each.kind));
        if (each.kind == ChatContentType::Text) {
            EXPECT_EQ(newest.at(kSendKillWhat), text);
        }
        if (each.link == SendLink::Alive) {
            EXPECT_EQ(newest.at(kSendKillStatus), std::to_string(ChatMessageStatus::Sent));
        } else {
            ASSERT_EQ(newest.at(kSendKillStatus), std::to_string(ChatMessageStatus::SendFailed));
            tellParent(std::string("resend ") + kTeacherAccount);
            const auto resent = parentLine("sent");
            ASSERT_TRUE(resent) << parent->output();
            EXPECT_EQ(resent->at(kSendKillStatus), std::to_string(ChatMessageStatus::Sent))
                << "重发 went out";
        }
        parentSendsMarker("标记" + std::to_string(serial));
        EXPECT_EQ(teacherHasFromParent(each.kind, text), teacherBefore + 1) << "the teacher has it once";
        EXPECT_EQ(shownOwnAtParent().size(), shownBefore + 2) << "it and the marker, once each";
    }
}

// Killed as the broker's acknowledgement reached the kit, then a launch that ends before its chat login is
// answered: the third launch shows the text sent.
TEST_F(ChatSendKillTest, AnAcknowledgedTextShowsSentAfterALaunchEndedBeforeItsChatLogin) {
    int serial = 0;
    for (const auto second : {ShortLaunch::Killed, ShortLaunch::ClosedOffline}) {
        SCOPED_TRACE(second == ShortLaunch::Killed ? "second launch killed" : "second launch closed offline");
        ++serial;
        const std::string text = "老师您好" + std::to_string(serial);
        const std::int64_t acknowledgedBefore = parentKitMessages("out = 1 AND send_state = 1").value_or(0);
        tellParent(std::string("send-text-and-freeze ") + kTeacherAccount + " " + text);
        ASSERT_TRUE(parentLine("frozen")) << parent->output();
        ASSERT_TRUE(driveUntil([&] {
            return parentKitMessages("out = 1 AND send_state = 1") == acknowledgedBefore + 1;
        })) << "the broker's acknowledgement reached the parent's chat kit";
        killParent();

        if (second == ShortLaunch::Killed) {
            const std::size_t loginsBefore = chatServer.callCount(LoopbackChatServer::kLogin);
            chatServer.script(LoopbackChatServer::kLogin, {ChatServerReply::silence().heldBack()});
            startParent();
            ASSERT_TRUE(parentLine("started")) << parent->output();
            ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kLogin, loginsBefore + 1));
            killParent();
            chatServer.releaseHeld();
        } else {
            startParent(kSendKillNoServer);
            ASSERT_TRUE(parentLine("started")) << parent->output();
            tellParent("quit");
            ASSERT_EQ(parent->wait(kRealTimeCeilingSeconds), 0) << parent->output();
        }

        startParent();
        ASSERT_TRUE(parentLine("ready")) << parent->output();
        // Found by its text, not by its place: a message stamped before the launch heard the server's time
        // and one stamped after it may show in either order.
        const auto shown = shownOwnAtParent();
        const auto isTheText = [&text](const std::vector<std::string>& row) {
            return row.at(kSendKillWhat) == text;
        };
        ASSERT_EQ(std::ranges::count_if(shown, isTheText), 1) << "shown once\n" << parent->output();
        EXPECT_EQ(std::ranges::find_if(shown, isTheText)->at(kSendKillStatus),
                  std::to_string(ChatMessageStatus::Sent))
            << parent->output();
    }
}

}  // namespace
}  // namespace lumesca::test
