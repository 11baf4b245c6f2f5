// What earlier runs left of the teacher's sends, in the app's rows and the kit's store, is settled at her
// next chat login by one table: acknowledged shows sent, not acknowledged shows failed and goes out again
// with 重发, and a message the kit holds without a row gets one.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChatManagerFixture.h"
#include "chat/IMServerManagerSettling.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/MTDatabase.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYMessageText.h"
#include "support/LoopbackBroker.h"

namespace lumesca::test {
namespace {

using halyard::VYMessage;

const char* sendSettlingName(KitSendState kit) {
    switch (kit) {
        case KitSendState::Acknowledged:
            return "kit acknowledged";
        case KitSendState::Unacknowledged:
            return "kit unacknowledged";
        case KitSendState::Missing:
            return "kit missing";
    }
    return "";
}

const char* sendSettlingName(RowSendState row) {
    switch (row) {
        case RowSendState::Missing:
            return "row missing";
        case RowSendState::Unsettled:
            return "row being sent";
        case RowSendState::Sent:
            return "row sent";
    }
    return "";
}

class ChatSendSettlingTest : public ChatManagerFixture {
  protected:
    // One own text left by an ended run as the case says: the kit's copy (stored as the kit stores what it
    // took, being sent or acknowledged) and the app's row.
    std::uint64_t leaveSend(const SendSettleCase& each, const std::string& text) {
        auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(0, kParentAccount, text);
        message->fromid = kTeacherAccount;
        message->mStatus =
            each.kit == KitSendState::Acknowledged ? VYMessage::kStatusDone : VYMessage::kStatusSending;
        if (each.kit != KitSendState::Missing) {
            halyard::MTDatabaseShared()->updateMessage(message);
        }
        if (each.row != RowSendState::Missing) {
            ADTChatMessage row;
            row.m_idInDB = std::to_string(message->msgID);
            row.m_msgid = row.m_idInDB;
            row.m_chatId = kParentAccount;
            row.m_oppositeChaterId = kParentAccount;
            row.m_isFromSelf = 1;
            row.m_contentType = ChatContentType::Text;
            row.m_strMessageBody = text;
            row.m_strTime = LocalTimeUtil::getCurrentTime();
            row.m_messageStatus =
                each.row == RowSendState::Sent ? ChatMessageStatus::Sent : ChatMessageStatus::Sending;
            EXPECT_TRUE(sqliteADO::insertMessage(row));
        }
        return message->msgID;
    }

    std::shared_ptr<ADTChatMessage> storedRow(std::uint64_t id) const {
        for (const auto& row :
             sqliteADO::queryAllMessagesWithChatId(kParentAccount).value_or(ChatMessages{})) {
            if (row->m_idInDB == std::to_string(id)) {
                return row;
            }
        }
        return nullptr;
    }

    void logInAgain() {
        manager().logoutFromIMServer();
        ASSERT_TRUE(driveUntil([&] { return !broker.isConnected(kTeacherAccount); }));
        loginToChat();
    }
};

TEST_F(ChatSendSettlingTest, EveryCaseOfTheTwoStoresSettlesAtTheNextChatLogin) {
    loginToChat();
    std::vector<std::uint64_t> ids;
    for (std::size_t index = 0; index < kSendSettleCases.size(); ++index) {
        ids.push_back(leaveSend(kSendSettleCases[index], "留言" + std::to_string(index)));
    }
    logInAgain();
    manager().createCoversation_withChatType(kParentAccount, 0);

    for (std::size_t index = 0; index < kSendSettleCases.size(); ++index) {
        const SendSettleCase& each = kSendSettleCases[index];
        SCOPED_TRACE(std::string(sendSettlingName(each.kit)) + ", " + sendSettlingName(each.row));
        const auto row = storedRow(ids[index]);
        if (each.kit == KitSendState::Missing && each.row == RowSendState::Missing) {
            EXPECT_FALSE(row);
            continue;
        }
        ASSERT_TRUE(row) << "shown";
        EXPECT_EQ(row->m_isFromSelf, 1);
        EXPECT_EQ(row->m_strMessageBody, "留言" + std::to_string(index));
        const bool sent = each.kit == KitSendState::Acknowledged || each.row == RowSendState::Sent;
        EXPECT_EQ(row->m_messageStatus, sent ? ChatMessageStatus::Sent : ChatMessageStatus::SendFailed);
        if (const auto kept = halyard::VYChatManagerShared().getMessageByMid(ids[index]);
            kept && each.kit == KitSendState::Unacknowledged) {
            EXPECT_EQ(kept->mStatus, VYMessage::kStatusFailed) << "nothing of it is on its way any more";
        }
        if (sent) {
            continue;
        }
        // 重发: the message it was, under its id, acknowledged.
        const std::size_t publishedBefore = broker.received().size();
        ASSERT_TRUE(manager().resendMessage(*row));
        ASSERT_TRUE(driveUntil([&] {
            const auto again = storedRow(ids[index]);
            return again && again->m_messageStatus == ChatMessageStatus::Sent;
        }));
        ASSERT_EQ(broker.received().size(), publishedBefore + 1);
        EXPECT_NE(broker.received().back().payload.find("留言" + std::to_string(index)), std::string::npos);
    }

    // Settled once: the next login finds nothing more to do, and what was sent again stays sent.
    logInAgain();
    for (std::size_t index = 0; index < kSendSettleCases.size(); ++index) {
        if (const auto row = storedRow(ids[index])) {
            EXPECT_EQ(row->m_messageStatus, ChatMessageStatus::Sent) << index;
        }
    }
}

}  // namespace
}  // namespace lumesca::test
