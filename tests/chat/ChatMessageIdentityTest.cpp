// A teacher (in the test) and a parent (in a program of its own) on the loopback broker: every text is kept
// once for each time it was written, a copy sent again is kept once, and the mark a text shows is the
// message's, whatever happens to each copy of it.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChatPeerFixture.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/VYMessageFrame.h"
#include "halyard/VYMessageText.h"
#include "support/LoopbackBroker.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// Fields of the parent's "received" lines (see ChatPeer).
constexpr std::size_t kReceivedWhat = 5;

class ChatMessageIdentityTest : public ChatPeerFixture {
  protected:
    void typeAndSend(const std::shared_ptr<ChatMainViewController>& screen, const std::string& text) {
        const auto& bar = screen->m_mainView()->m_input();
        ASSERT_TRUE(driver->type(bar->m_comment(), text));
        ASSERT_TRUE(driver->tap(bar->send_btn()));
    }

    // Sends and drives until the broker took the text and its mark settled.
    void sendAndSettle(const std::shared_ptr<ChatMainViewController>& screen, const std::string& text) {
        const std::size_t before = ownRows().size();
        typeAndSend(screen, text);
        ASSERT_TRUE(driveUntil([&] {
            const auto own = ownRows();
            return own.size() > before && own.back()->m_messageStatus != ChatMessageStatus::Sending;
        }));
    }

    // The teacher's own text rows with the parent, oldest first.
    std::vector<std::shared_ptr<ADTChatMessage>> ownRows() const {
        std::vector<std::shared_ptr<ADTChatMessage>> own;
        for (const auto& row : teacherRows(false)) {
            if (row->m_isFromSelf == 1) {
                own.push_back(row);
            }
        }
        return own;
    }

    int ownStatus(const std::string& rowId) const {
        for (const auto& row : ownRows()) {
            if (row->m_idInDB == rowId) {
                return row->m_messageStatus;
            }
        }
        return -1;
    }

    // The text of the parent's next arrival from the teacher; empty when none came.
    std::string nextAtParent() {
        const auto received = parentLine(std::string("received\t") + kTeacherAccount);
        return received && received->size() > kReceivedWhat ? (*received)[kReceivedWhat] : std::string();
    }

    // Every arrival from the teacher the parent's program has reported since it started.
    std::vector<std::string> everyArrivalAtParent() const {
        std::vector<std::string> texts;
        const std::string& output = parent->output();
        const std::string prefix = std::string("received\t") + kTeacherAccount + "\t";
        for (std::size_t start = 0, end = output.find('\n'); end != std::string::npos;
             start = end + 1, end = output.find('\n', start)) {
            const std::string line = output.substr(start, end - start);
            if (line.starts_with(prefix)) {
                texts.push_back(line.substr(line.rfind('\t') + 1));
            }
        }
        return texts;
    }

    // The frame the teacher published last, as the broker took it.
    BrokerMessage lastPublished() const {
        const auto published = broker.received();
        return published.empty() ? BrokerMessage{} : published.back();
    }
};

TEST_F(ChatMessageIdentityTest, TwoEqualTextsWrittenInOneSecondAreBothKept) {
    // Short answers a parent or a teacher sends twice in a row.
    const std::vector<std::string> texts = {"好", "收到", "??", "👍"};
    auto screen = openTeacherChat(false);
    for (const auto& text : texts) {
        typeAndSend(screen, text);
        typeAndSend(screen, text);
    }
    ASSERT_TRUE(driveUntil([&] {
        const auto own = ownRows();
        return own.size() == 2 * texts.size() && std::ranges::all_of(own, [](const auto& row) {
                   return row->m_messageStatus == ChatMessageStatus::Sent;
               });
    }));
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(nextAtParent(), text);
        EXPECT_EQ(nextAtParent(), text) << "the second of the same second is a message of its own";
    }
}

// The broker has the text and handed it to the parent, but its acknowledgement is lost with the link, which
// stays down long enough for the text to fail. When the session is back the text goes out again under its
// id: the teacher's mark turns sent, and the parent keeps it once.
TEST_F(ChatMessageIdentityTest, ALostAcknowledgementIsPutRightWhenTheSessionComesBackAndTheTextArrivesOnce) {
    auto screen = openTeacherChat(false);
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    typeAndSend(screen, "明天见");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    EXPECT_EQ(nextAtParent(), "明天见");
    broker.setOffline(true);
    ASSERT_TRUE(driveUntil([&] {
        const auto own = ownRows();
        return own.size() == 1 && own[0]->m_messageStatus == ChatMessageStatus::SendFailed;
    }));

    broker.setAckMode(LoopbackBroker::AckMode::InOrder);
    broker.setOffline(false);
    ASSERT_TRUE(driveUntil([&] {
        const auto own = ownRows();
        return own.size() == 1 && own[0]->m_messageStatus == ChatMessageStatus::Sent;
    }));
    sendAndSettle(screen, "第二条");
    EXPECT_EQ(nextAtParent(), "第二条") << "no second copy of the first came before it";
    EXPECT_EQ(ownRows().size(), 2u);
}

// The first copy's acknowledgement comes late, after the text failed and was sent again; the copy sent again
// is then lost. The text is sent from the late acknowledgement on, and never failed again.
TEST_F(ChatMessageIdentityTest, TheMarkIsNeverSentThenFailed) {
    auto screen = openTeacherChat(false);
    broker.setAckMode(LoopbackBroker::AckMode::Held);
    typeAndSend(screen, "请回复");
    ASSERT_TRUE(driveUntil([&] { return ownRows().size() == 1; }));
    const std::string rowId = ownRows()[0]->m_idInDB;
    std::vector<int> marks;
    const auto follow = [&] {
        const int status = ownStatus(rowId);
        if (marks.empty() || marks.back() != status) {
            marks.push_back(status);
        }
    };
    ASSERT_TRUE(driveUntil([&] {
        follow();
        return marks.back() == ChatMessageStatus::SendFailed;
    }));

    broker.setAckMode(LoopbackBroker::AckMode::Never);
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);
    screen->reSendFailedMsg(*screen->m_mainView()->m_arrMsg()[0]);
    ASSERT_TRUE(driveUntil([&] {
        follow();
        return broker.received().size() >= 2;
    }));
    broker.releaseHeldAcks();
    ASSERT_TRUE(driveUntil([&] {
        follow();
        return marks.back() == ChatMessageStatus::Sent;
    }));
    // A minute of the phone's clock: the copy sent again meets its acknowledgement bound and is lost.
    int ticks = 0;
    EXPECT_TRUE(driveUntil([&] {
        follow();
        return ++ticks > 120;
    }));
    const auto sent = std::ranges::find(marks, ChatMessageStatus::Sent);
    ASSERT_NE(sent, marks.end());
    EXPECT_EQ(std::find(sent, marks.end(), ChatMessageStatus::SendFailed), marks.end())
        << "sent, then failed";
    EXPECT_EQ(ownStatus(rowId), ChatMessageStatus::Sent);
    EXPECT_EQ(nextAtParent(), "请回复");
}

// A copy sent again after a late acknowledgement is the same frame: the parent keeps the message once, and
// still once after her phone restarted.
TEST_F(ChatMessageIdentityTest, ACopySentAgainIsKeptOnceAlsoAfterTheReceiverRestarts) {
    auto screen = openTeacherChat(false);
    sendAndSettle(screen, "收到");
    EXPECT_EQ(nextAtParent(), "收到");
    const BrokerMessage first = lastPublished();
    ASSERT_EQ(first.topic, std::string("u/m/") + kParentAccount + "/" + kTeacherAccount);

    broker.publishTo(kParentAccount, first.topic, first.payload, 1);
    sendAndSettle(screen, "标记");
    EXPECT_EQ(nextAtParent(), "标记") << "the copy added nothing before the next text";

    restartParent();
    broker.publishTo(kParentAccount, first.topic, first.payload, 1);
    sendAndSettle(screen, "再标记");
    const auto arrived = [&] {
        const auto texts = everyArrivalAtParent();
        return std::ranges::find(texts, "再标记") != texts.end();
    };
    ASSERT_TRUE(parent->readUntilHolds(arrived, kRealTimeCeilingSeconds)) << parent->output();
    const auto texts = everyArrivalAtParent();
    EXPECT_EQ(std::ranges::count(texts, "收到"), 1) << parent->output();
}

// The teacher deletes her chat with the parent; then a copy of the parent's message comes again, as her phone
// publishes it again after a reconnect. The chat stays deleted: no row, no conversation, nothing unread.
TEST_F(ChatMessageIdentityTest, ADeletedChatStaysDeletedWhenACopyOfItsMessageArrives) {
    tellParent(std::string("send-text ") + kTeacherAccount + " 老师您好");
    ASSERT_TRUE(parentLine("sent")) << parent->output();
    ASSERT_TRUE(driveUntil([&] { return teacherRows(false).size() == 1; }));
    const BrokerMessage first = lastPublished();
    ASSERT_EQ(first.topic, std::string("u/m/") + kTeacherAccount + "/" + kParentAccount);

    // What the message tab's delete does once the teacher confirmed it.
    ASSERT_TRUE(sqliteADO::deleteAllMessagesWith(kParentAccount));
    manager().deleteCoversation_withChatType(kParentAccount, 0);
    broker.publishTo(kTeacherAccount, first.topic, first.payload, 1);
    // A class group line after the copy: once it is in, the copy has been dealt with.
    tellParent(std::string("send-text ") + kGroupId + " 群里的下一条");
    ASSERT_TRUE(driveUntil([&] { return teacherRows(true).size() == 1; }));

    EXPECT_TRUE(teacherRows(false).empty()) << teacherRows(false)[0]->m_strMessageBody;
    EXPECT_EQ(sqliteADO::numOfUnreadedMessage(), 1) << "the group line alone";
    EXPECT_EQ(listedConversationIds(), std::vector<std::string>{kGroupId});
}

class ChatSharedPhoneTest : public ChatManagerFixture {
  protected:
    static std::vector<std::shared_ptr<ADTChatMessage>> groupRows() {
        return sqliteADO::queryAllMessagesWithChatId(kGroupId).value_or(ChatMessages{});
    }
};

// A member writes to the class group while the teacher is on the phone, then the parent, of the same class,
// takes the phone over (帐号切换): the broker's copy for her arrives when she is in, and she keeps it.
TEST_F(ChatSharedPhoneTest, AGroupLineTheTeacherReceivedReachesTheParentAfterAnAccountSwitch) {
    chatServer.addAccountUser(kParentAccount, 6001);
    broker.registerGroup(kGroupId, {kTeacherAccount, kParentAccount});
    loginToChat();
    auto line = halyard::VYMessageText::initWithChatType_ToId_MessageText(1, kGroupId, "明天带水彩笔");
    line->fromid = "1034_7001";
    const auto frame = halyard::VYMessageFrame::write(*line);
    ASSERT_TRUE(frame);
    const std::string topic = std::string("g/m/") + kGroupId + "/1034_7001";
    const std::string payload(frame->begin(), frame->end());
    broker.publishTo(kTeacherAccount, topic, payload, 1);
    broker.publishTo(kParentAccount, topic, payload, 1);
    ASSERT_TRUE(driveUntil([&] { return groupRows().size() == 1; }));

    AccountScope::end();
    manager().logoutFromIMServer();
    AccountScope::end();
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", "6001"}, {"token", "tok-parent"}, {"userType", "3"}, {"userName", kParentName}}));
    EXPECT_TRUE(groupRows().empty()) << "the teacher's rows stay hers";
    manager().loginIM();
    ASSERT_TRUE(driveUntil([&] { return manager().isImLogined() && broker.isConnected(kParentAccount); }));
    ASSERT_TRUE(
        driveUntil([&] { return broker.pendingFor(kParentAccount) == 0 && groupRows().size() == 1; }));
    EXPECT_EQ(groupRows()[0]->m_strMessageBody, "明天带水彩笔");
}

}  // namespace
}  // namespace lumesca::test
