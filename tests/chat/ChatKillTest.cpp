// A phone killed at a chosen moment and opened again on the same home: the teacher (in the test) and the
// parent (in a program of its own, killed with SIGKILL while its main loop stands still and its chat kit's
// threads go on). What the parent's phone acknowledged to the broker shows once, in order, after the relaunch;
// what the broker acknowledged to it shows sent.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChatPeerFixture.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/InputAndUploadView.h"
#include "chat/MessageCellModel.h"
#include "foundation/ADTChatMessage.h"
#include "support/LoopbackBroker.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// Fields of the parent's "shown" and "listed" lines (see ChatPeer).
constexpr std::size_t kShownKind = 2;
constexpr std::size_t kShownStatus = 3;
constexpr std::size_t kShownWhat = 4;
constexpr std::size_t kListedId = 1;
constexpr std::size_t kListedPreview = 2;
constexpr std::size_t kListedUnread = 3;

// What the teacher sends to each chat, in this order: a text, a picture, a voice note.
const std::vector<int> kChatKillKinds = {ChatContentType::Text, ChatContentType::Picture, ChatContentType::Audio};

class ChatKillTest : public ChatPeerFixture {
  protected:
    void SetUp() override {
        ChatPeerFixture::SetUp();
        giveTheTeacherASpeakingMicrophone();
    }

    // Sends each kind from the teacher's chat with the parent or in the class group, and drives until the
    // broker acknowledged each; the text is `text`.
    void sendEveryKind(bool group, const std::string& text) {
        auto screen = openTeacherChat(group);
        for (const int kind : kChatKillKinds) {
            ASSERT_NO_FATAL_FAILURE(teacherSends(*screen, kind, text));
            // One at a time, so each arrives in the order it was sent.
            ASSERT_TRUE(driveUntil([&] {
                const auto rows = teacherRows(group);
                return !rows.empty() && rows.back()->m_isFromSelf == 1 &&
                       rows.back()->m_messageStatus == ChatMessageStatus::Sent;
            })) << kind;
        }
        closeTeacherChat();
    }

    // The teacher's messages as the broker took them, copies it was sent again apart.
    std::vector<BrokerMessage> teacherPublishes() const {
        std::vector<BrokerMessage> publishes;
        for (const auto& message : broker.received()) {
            if (!message.dup && message.clientId == kTeacherAccount) {
                publishes.push_back(message);
            }
        }
        return publishes;
    }

    // Kinds of the rows the parent's chat screen shows, top to bottom; the text of text rows.
    std::vector<std::string> shownAtParent(const std::string& chatId) {
        std::vector<std::string> shown;
        for (const auto& line : parentAnswer("show " + chatId, "shown", "shown-end")) {
            const int kind = std::stoi(line.at(kShownKind));
            shown.push_back(kind == ChatContentType::Text ? line.at(kShownWhat) : std::to_string(kind));
            EXPECT_NE(line.at(kShownWhat), "") << "the row names its text or its file";
        }
        return shown;
    }

    // The message tab's row of the chat: its preview and unread count; nothing when it is not listed.
    std::optional<std::pair<std::string, std::string>> listedAtParent(const std::string& chatId) {
        std::optional<std::pair<std::string, std::string>> listed;
        for (const auto& line : parentAnswer("list", "listed", "listed-end")) {
            if (line.at(kListedId) == chatId) {
                EXPECT_FALSE(listed) << chatId << " is listed twice";
                listed = std::make_pair(line.at(kListedPreview), line.at(kListedUnread));
            }
        }
        return listed;
    }
};

// The parent's phone takes a text, a picture and a voice note from the teacher, then a text, a picture and a
// voice note in the class group, acknowledges each, and dies before its main loop's next turn. Opened again,
// each chat shows its three once, in order, and the message tab lists both with their counts; the teacher's
// copies handed again add nothing.
TEST_F(ChatKillTest, WhatThePhoneAcknowledgedBeforeItWasKilledShowsOnceAfterTheRelaunch) {
    tellParent("freeze");
    ASSERT_TRUE(parentLine("frozen")) << parent->output();
    sendEveryKind(false, "今天的作业");
    sendEveryKind(true, "明天春游");
    ASSERT_TRUE(driveUntil([&] { return broker.pendingFor(kParentAccount) == 0; }))
        << "the parent's phone acknowledged every message";
    ASSERT_TRUE(driveUntil([&] { return parentKitMessages("1") == 6; }))
        << "the parent's chat kit filed every message";
    EXPECT_EQ(parent->output().find("received\t"), std::string::npos) << "no row was written before the kill";

    killAndRelaunchParent();

    const std::vector<std::string> expectedOneToOne = {"今天的作业", "3", "2"};
    const std::vector<std::string> expectedGroup = {"明天春游", "3", "2"};
    const auto oneToOne = listedAtParent(kTeacherAccount);
    ASSERT_TRUE(oneToOne) << "the chat with the teacher is on the message tab: " << parent->output();
    EXPECT_EQ(oneToOne->first, MessageCellModel::kAudioPreview);
    EXPECT_EQ(oneToOne->second, "3");
    const auto group = listedAtParent(kGroupId);
    ASSERT_TRUE(group) << parent->output();
    EXPECT_EQ(group->second, "3");
    EXPECT_EQ(shownAtParent(kTeacherAccount), expectedOneToOne);
    EXPECT_EQ(shownAtParent(kGroupId), expectedGroup);

    // The broker, or the teacher's phone after a lost acknowledgement, hands every copy over again; then a
    // text of the teacher's, which arrives after them.
    for (const auto& copy : teacherPublishes()) {
        broker.publishTo(kParentAccount, copy.topic, copy.payload, 1);
    }
    auto screen = openTeacherChat(false);
    const auto& bar = screen->m_mainView()->m_input();
    ASSERT_TRUE(driver->type(bar->m_comment(), "收到请回复"));
    ASSERT_TRUE(driver->tap(bar->send_btn()));
    ASSERT_TRUE(driveUntil([&] {
        const auto rows = teacherRows(false);
        return !rows.empty() && rows.back()->m_strMessageBody == "收到请回复" &&
               rows.back()->m_messageStatus == ChatMessageStatus::Sent;
    })) << "the teacher's text went out: " << teacherRows(false).size();
    ASSERT_TRUE(parent->readUntilHolds(
        [&] { return parent->output().find("\t收到请回复\n") != std::string::npos; }, kRealTimeCeilingSeconds))
        << parent->output();

    auto withMarker = expectedOneToOne;
    withMarker.push_back("收到请回复");
    EXPECT_EQ(listedAtParent(kGroupId)->second, "0") << "the group was read, and its copies added nothing";
    EXPECT_EQ(listedAtParent(kTeacherAccount)->second, "1") << "the text after the copies alone is unread";
    EXPECT_EQ(shownAtParent(kTeacherAccount), withMarker);
    EXPECT_EQ(shownAtParent(kGroupId), expectedGroup);
}

// The parent's phone hands a text to the broker, which acknowledges it, and dies before its main loop marks
// the row: opened again, the text shows sent, as the broker knows it.
TEST_F(ChatKillTest, ATextTheBrokerAcknowledgedBeforeTheSenderWasKilledShowsSent) {
    tellParent(std::string("send-text-and-freeze ") + kTeacherAccount + " 老师您好");
    ASSERT_TRUE(parentLine("frozen")) << parent->output();
    ASSERT_TRUE(driveUntil([&] { return parentKitMessages("send_state = 1") == 1; }))
        << "the broker's acknowledgement reached the parent's chat kit";

    killAndRelaunchParent();

    const auto rows = parentAnswer(std::string("show ") + kTeacherAccount, "shown", "shown-end");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(kShownWhat), "老师您好");
    EXPECT_EQ(rows[0].at(kShownStatus), std::to_string(ChatMessageStatus::Sent));
    ASSERT_TRUE(driveUntil([&] { return teacherRows(false).size() == 1; }));
    EXPECT_EQ(teacherRows(false)[0]->m_strMessageBody, "老师您好");
}

}  // namespace
}  // namespace lumesca::test
