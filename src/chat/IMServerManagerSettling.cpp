/*
 * Brings the app's rows and the kit's store into agreement about own messages after a run has
 * ended. settleSends gathers both sides by message id, leaves out what pendingSends_ holds, and
 * passes each id to settleSend. That looks the pair of states up in kSendSettleCases, then marks
 * the row, writes a new one from the kit's message, or replays the result through
 * completionSendMessage.
 */
#include "chat/IMServerManagerSettling.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "chat/ChatDeletions.h"
#include "chat/IMServerManager.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/Log.h"
#include "foundation/sqliteADO.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYImKit.h"

namespace lumesca {
namespace {

// The kind of sqliteADO::queryAllMessages that reads the conversations' messages.
constexpr int kSettlingConversationMessages = 8;

}  // namespace

bool isChatSentKind(int contentType) {
    return std::ranges::any_of(kChatSentKinds,
                               [contentType](const auto& kind) { return kind.contentType == contentType; });
}

RowSettling sendSettlingOf(KitSendState kit, RowSendState row) {
    const auto found = std::ranges::find_if(kSendSettleCases, [kit, row](const SendSettleCase& each) {
        return each.kit == kit && each.row == row;
    });
    return found == kSendSettleCases.end() ? RowSettling::None : found->settling;
}

// Sending and failed count alike, so a row marked failed still turns to sent if the kit holds an
// acknowledgement. Any other mark reads as Sent, which the table leaves untouched.
RowSendState rowSendStateOf(int messageStatus) {
    return messageStatus == ChatMessageStatus::Sending || messageStatus == ChatMessageStatus::SendFailed
               ? RowSendState::Unsettled
               : RowSendState::Sent;
}

// Both kinds must match within one entry: a Text row against a kTypeVoice message is false, though
// each is listed.
bool IMServerManager::isSameKind(const halyard::VYMessage& message, int contentType) {
    return std::ranges::any_of(kChatSentKinds, [&message, contentType](const auto& kind) {
        return kind.contentType == contentType && kind.kitType == message.mType;
    });
}

void IMServerManager::settleSends() {
    // What this run is sending is this run's to mark, whatever the stores say of it now.
    std::map<std::uint64_t, RowSendState> rows;
    for (const auto& row :
         sqliteADO::queryAllMessages(kSettlingConversationMessages).value_or(ChatMessages{})) {
        // An id that does not start with a number parses to 0, and the test below drops such a
        // row.
        const std::uint64_t id = std::strtoull(row->m_idInDB.c_str(), nullptr, 10);
        if (row->m_isFromSelf == 1 && isChatSentKind(row->m_contentType) && id != 0 &&
            !pendingSends_.contains(id)) {
            rows[id] = rowSendStateOf(row->m_messageStatus);
        }
    }
    std::map<std::uint64_t, KitSendState> kept;
    for (const auto& mark : kit_->settleOwnSends()) {
        if (!pendingSends_.contains(mark.messageId)) {
            kept[mark.messageId] =
                mark.acknowledged ? KitSendState::Acknowledged : KitSendState::Unacknowledged;
        }
    }
    // Two passes cover the union of ids. With rows {5, 7} and kept {7, 9}, this one settles 7 and
    // 9 (9 with its row Missing), and the next settles only 5.
    for (const auto& [id, kit] : kept) {
        const auto row = rows.find(id);
        settleSend(id, kit, row == rows.end() ? RowSendState::Missing : row->second);
    }
    for (const auto& [id, row] : rows) {
        if (!kept.contains(id)) {
            settleSend(id, KitSendState::Missing, row);
        }
    }
}

void IMServerManager::settleSend(std::uint64_t id, KitSendState kit, RowSendState row) {
    const RowSettling settling = sendSettlingOf(kit, row);
    if (settling == RowSettling::None) {
        return;
    }
    const std::string key = std::to_string(id);
    const int status = settling == RowSettling::MarkSent || settling == RowSettling::WriteSent
                           ? ChatMessageStatus::Sent
                           : ChatMessageStatus::SendFailed;
    LOG_INFO("message {} left by an ended run settles as {}", id, status);
    const halyard::VYMessagePtr message =
        kit == KitSendState::Missing ? nullptr : halyard::VYChatManagerShared().getMessageByMid(id);
    if (settling == RowSettling::WriteSent || settling == RowSettling::WriteFailed) {
        const auto written = message ? parseIMMessage(*message) : nullptr;
        // A chat deleted while the kit still held her send (a kill came before the kit's side of the
        // deletion): the kit's copy never becomes a row again.
        if (!written || ChatDeletions::covers(ChatDeletions::kept(), written->m_chatId, id)) {
            return;
        }
        written->m_isFromSelf = 1;
        written->m_messageStatus = status;
        if (sqliteADO::insertMessage(*written)) {
            pushNewMsg(*written);
        }
        return;
    }
    // Without the kit's message there is nothing to replay, so only the stored mark changes and
    // the delegate is not called.
    if (!message) {
        sqliteADO::updateMsgStatusTo_withCid(status, key);
        return;
    }
    // As the kit's own result would: the row, the picture's address and the screen showing it.
    message->mStatus = status == ChatMessageStatus::Sent ? halyard::VYMessage::kStatusDone
                                                         : halyard::VYMessage::kStatusFailed;
    // mStatus has to be set first: completionSendMessage takes the result from it and returns
    // early on anything but done or failed.
    completionSendMessage(message);
}

}  // namespace lumesca
