// What earlier runs left of the teacher's sends, in the app's rows and the kit's store, is settled at her
// next chat login by one table: acknowledged shows sent, not acknowledged shows failed and goes out again
// with 重发, and a message the kit holds without a row gets one.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ChatManagerFixture.h"
#include "chat/IMServerManagerSettling.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/MTDatabase.h"
#include "halyard/VYChatManager.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Files.h"
#include "platform/ui/Image.h"
#include "support/LoopbackBroker.h"
#include "support/LoopbackChatServer.h"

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
    struct LeftSend {
        std::uint64_t id = 0;
        int kind = 0;
        SendSettleCase left;
        std::string what;  // the text, or the name of the file the row names
    };

    // The kit's message of one own message of that kind, as the phone made it (its files written), and its
    // row as the chat screen keeps it.
    std::pair<halyard::VYMessagePtr, ADTChatMessage> ownMessageOfKind(int kind, const std::string& text) {
        ADTChatMessage row;
        row.m_isFromSelf = 1;
        row.m_contentType = kind;
        halyard::VYMessagePtr message;
        if (kind == ChatContentType::Text) {
            message = halyard::VYMessageText::initWithChatType_ToId_MessageText(0, kParentAccount, text);
            row.m_strMessageBody = text;
        } else if (kind == ChatContentType::Audio) {
            const std::string name = "settling-" + text + ".opus";
            EXPECT_TRUE(os::writeFileAtomically(halyard::OstraUtil::voicePathFromFileName(name), "OggS voice"));
            message = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(0, kParentAccount, name, 3);
            row.m_strMediaPath = name;
            row.m_strMessageBody = name;
            row.m_duration = 3;
        } else {
            auto picture = halyard::VYMessageFileImage::initWithChatType_ToId_Image(
                0, kParentAccount, ui::Image::withBitmap(std::make_shared<const img::Bitmap>(40, 30)));
            row.m_strMediaPath = std::filesystem::path(picture->localPath.value_or("")).filename().string();
            row.m_strMessageBody = picture->thumbnailFileName.value_or("");
            message = picture;
        }
        message->fromid = kTeacherAccount;
        row.m_idInDB = std::to_string(message->msgID);
        row.m_msgid = row.m_idInDB;
        row.m_chatId = kParentAccount;
        row.m_oppositeChaterId = kParentAccount;
        row.m_strTime = LocalTimeUtil::getCurrentTime();
        return {message, row};
    }

    // One own message left by an ended run as the case says: the kit's copy (as the kit stores what it took,
    // being sent, or acknowledged) and the app's row.
    LeftSend leaveSend(int kind, const SendSettleCase& each, const std::string& text) {
        auto [message, row] = ownMessageOfKind(kind, text);
        message->mStatus = each.kit == KitSendState::Acknowledged ? VYMessage::kStatusDone : VYMessage::kStatusSending;
        if (each.kit == KitSendState::Acknowledged) {
            if (auto* file = dynamic_cast<halyard::VYMessageFile*>(message.get())) {
                file->remoteUrl = "http://" + chatServer.hostAndPort() + "/upload/settled.jpg";
            }
        }
        if (each.kit != KitSendState::Missing) {
            halyard::MTDatabaseShared()->updateMessage(message);
        }
        if (each.row != RowSendState::Missing) {
            row.m_messageStatus = each.row == RowSendState::Sent ? ChatMessageStatus::Sent : ChatMessageStatus::Sending;
            EXPECT_TRUE(sqliteADO::insertMessage(row));
        }
        return {message->msgID, kind, each, kind == ChatContentType::Text ? text : row.m_strMediaPath};
    }

    std::shared_ptr<ADTChatMessage> storedRow(std::uint64_t id) const {
        for (const auto& row : sqliteADO::queryAllMessagesWithChatId(kParentAccount).value_or(ChatMessages{})) {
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

TEST_F(ChatSendSettlingTest, EveryCaseOfTheTwoStoresSettlesAtTheNextChatLoginForEveryKind) {
    loginToChat();
    std::vector<LeftSend> left;
    for (const auto& kind : kChatSentKinds) {
        if (kind.contentType == ChatContentType::RemoteAddressOnly) {
            continue;  // no screen of the app sends a file: the phone never writes a row of its own of one
        }
        for (const auto& each : kSendSettleCases) {
            left.push_back(leaveSend(kind.contentType, each, "留言" + std::to_string(left.size())));
        }
    }
    logInAgain();
    manager().createCoversation_withChatType(kParentAccount, 0);

    for (const auto& each : left) {
        SCOPED_TRACE(std::to_string(each.kind) + ", " + sendSettlingName(each.left.kit) + ", " +
                     sendSettlingName(each.left.row));
        const auto row = storedRow(each.id);
        if (each.left.kit == KitSendState::Missing && each.left.row == RowSendState::Missing) {
            EXPECT_FALSE(row);
            continue;
        }
        ASSERT_TRUE(row) << "shown";
        EXPECT_EQ(row->m_isFromSelf, 1);
        EXPECT_EQ(row->m_contentType, each.kind);
        const bool sent = each.left.kit == KitSendState::Acknowledged || each.left.row == RowSendState::Sent;
        EXPECT_EQ(row->m_messageStatus, sent ? ChatMessageStatus::Sent : ChatMessageStatus::SendFailed);
        if (const auto kept = halyard::VYChatManagerShared().getMessageByMid(each.id);
            kept && each.left.kit == KitSendState::Unacknowledged) {
            EXPECT_EQ(kept->mStatus, VYMessage::kStatusFailed) << "nothing of it is on its way any more";
        }
        if (sent) {
            continue;
        }
        // 重发: the message it was, under its id, uploaded first when it is a picture, then acknowledged.
        const std::size_t publishedBefore = broker.received().size();
        const std::size_t uploadsBefore = chatServer.callCount(LoopbackChatServer::kUpload);
        ASSERT_TRUE(manager().resendMessage(*row));
        ASSERT_TRUE(driveUntil([&] {
            const auto again = storedRow(each.id);
            return again && again->m_messageStatus == ChatMessageStatus::Sent;
        }));
        ASSERT_EQ(broker.received().size(), publishedBefore + 1);
        EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kUpload),
                  uploadsBefore + (each.kind == ChatContentType::Picture ? 1 : 0));
        if (each.kind == ChatContentType::Text) {
            EXPECT_NE(broker.received().back().payload.find(each.what), std::string::npos);
        }
    }

    // Settled once: the next login finds nothing more to do, and what was sent again stays sent.
    logInAgain();
    for (const auto& each : left) {
        if (const auto row = storedRow(each.id)) {
            EXPECT_EQ(row->m_messageStatus, ChatMessageStatus::Sent) << each.id;
        }
    }
}

}  // namespace
}  // namespace lumesca::test
