// The parent's phone deletes its chats on the message tab and is killed with SIGKILL before its chat kit's
// side of the deletions ran (the kit's send-file queue held, as a phone the system ends before the kit's
// turn): the app's rows are gone, the kit's store still holds every message. Opened again, nothing deleted
// shows or comes back, whether from the kit's history, the kit's store or the broker's copies.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChatPeerFixture.h"
#include "chat/ChatMainViewController.h"
#include "foundation/ADTChatMessage.h"
#include "support/LoopbackBroker.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// Fields of the parent's "shown" and "listed" lines (see ChatPeer).
constexpr std::size_t kDeletionKillShownWhat = 4;
constexpr std::size_t kDeletionKillListedId = 1;

class ChatDeletionKillTest : public ChatPeerFixture {
  protected:
    // The chats the parent has with the teacher, as the parent names them, and whether each is the group.
    struct DeletedChat {
        std::string parentsId;
        bool group;
    };
    const std::vector<DeletedChat> chats{{kTeacherAccount, false}, {kGroupId, true}};

    // The teacher sends a text, a picture and a voice note into the chat, one after the other, each
    // acknowledged by the broker.
    void teacherFillsChat(bool group) {
        auto screen = openTeacherChat(group);
        for (const int kind : {ChatContentType::Text, ChatContentType::Picture, ChatContentType::Audio}) {
            const std::size_t before = teacherRows(group).size();
            ASSERT_NO_FATAL_FAILURE(teacherSends(*screen, kind, "周五交作业"));
            ASSERT_TRUE(driveUntil([&] {
                const auto rows = teacherRows(group);
                return rows.size() > before && rows.back()->m_messageStatus == ChatMessageStatus::Sent;
            })) << kind;
        }
        closeTeacherChat();
    }

    std::vector<std::string> shownAtParent(const std::string& chatId) {
        std::vector<std::string> shown;
        for (const auto& line : parentAnswer("show " + chatId, "shown", "shown-end")) {
            shown.push_back(line.at(kDeletionKillShownWhat));
        }
        return shown;
    }

    bool listedAtParent(const std::string& chatId) {
        bool listed = false;
        for (const auto& line : parentAnswer("list", "listed", "listed-end")) {
            listed = listed || line.at(kDeletionKillListedId) == chatId;
        }
        return listed;
    }
};

TEST_F(ChatDeletionKillTest, ChatsDeletedBeforeAKillThatCameBeforeTheKitsSideStayDeletedAfterTheRelaunch) {
    giveTheTeacherASpeakingMicrophone();
    for (const auto& chat : chats) {
        SCOPED_TRACE(chat.parentsId);
        ASSERT_NO_FATAL_FAILURE(teacherFillsChat(chat.group));
        for (int arrival = 0; arrival < 3; ++arrival) {
            ASSERT_TRUE(parentLine("received\t" + chat.parentsId + "\t")) << parent->output();
        }
        ASSERT_EQ(shownAtParent(chat.parentsId).size(), 3u);
        // The parent's own answer, sent, is in the chat too.
        tellParent("send-text " + chat.parentsId + " 收到");
        const auto sent = parentLine("sent");
        ASSERT_TRUE(sent) << parent->output();
        ASSERT_EQ(sent->at(3), std::to_string(ChatMessageStatus::Sent)) << parent->output();
    }

    tellParent("hold-kit");
    for (const auto& chat : chats) {
        tellParent("delete " + chat.parentsId);
        ASSERT_TRUE(parentLine("deleted")) << parent->output();
    }
    tellParent("freeze");
    ASSERT_TRUE(parentLine("frozen")) << parent->output();
    EXPECT_EQ(parentKitMessages("1"), 8) << "the kit's side of the deletions never ran";

    killAndRelaunchParent();

    for (const auto& chat : chats) {
        SCOPED_TRACE(chat.parentsId);
        EXPECT_EQ(shownAtParent(chat.parentsId), std::vector<std::string>{});
    }
    EXPECT_FALSE(listedAtParent(kTeacherAccount)) << "the chat with the teacher is off the message tab";
    ASSERT_TRUE(driveUntil([&] { return parentKitMessages("1") == 0; }))
        << "the relaunch finished the kit's side: " << parentKitMessages("1").value_or(-1);

    // Every copy of the teacher's comes again (the broker hands over what it kept, or her phone sends again
    // after a lost acknowledgement): none is taken. Then a new text, which is.
    for (const auto& copy : broker.received()) {
        if (!copy.dup && copy.clientId == kTeacherAccount) {
            broker.publishTo(kParentAccount, copy.topic, copy.payload, 1);
        }
    }
    auto screen = openTeacherChat(false);
    ASSERT_NO_FATAL_FAILURE(teacherSends(*screen, ChatContentType::Text, "明天见"));
    ASSERT_TRUE(driveUntil([&] {
        const auto rows = teacherRows(false);
        return !rows.empty() && rows.back()->m_strMessageBody == "明天见" &&
               rows.back()->m_messageStatus == ChatMessageStatus::Sent;
    }));
    ASSERT_TRUE(parent->readUntilHolds(
        [&] { return parent->output().find("\t明天见\n") != std::string::npos; }, kRealTimeCeilingSeconds))
        << parent->output();
    EXPECT_EQ(shownAtParent(kTeacherAccount), std::vector<std::string>{"明天见"});
    EXPECT_EQ(shownAtParent(kGroupId), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumesca::test
