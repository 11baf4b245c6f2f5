// Any bytes as a frame the broker pushed to the chat manager: what the kit reads from it becomes the chat
// row the lists, the chat screen and the database keep. Whoever sent it, the row must name its message, sit
// in the conversation the frame addresses and carry a known content kind; only a command makes no row.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "chat/ChatPushedRow.h"
#include "foundation/ADTChatMessage.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFrame.h"
#include "support/ChatFrameSandbox.h"
#include "support/FuzzEntry.h"
#include "support/QuietLogs.h"

namespace {

void chatPushedRowCheck(const halyard::VYMessage& message, bool fromSelf) {
    const auto row = lumesca::chatRowOfPushedMessage(message, fromSelf);
    if (message.mType == halyard::VYMessage::kTypeCommand) {
        if (row) {
            __builtin_trap();
        }
        return;
    }
    if (!row || row->m_idInDB != std::to_string(message.msgID) || row->m_msgid != row->m_idInDB) {
        __builtin_trap();
    }
    const std::string fromid = message.fromid.value_or("");
    const std::string toid = message.toid.value_or("");
    const bool toTarget = fromSelf || message.chatType != 0;
    if (row->m_chatId != (toTarget ? toid : fromid) || row->m_chatType != (message.chatType != 0 ? 1 : 0)) {
        __builtin_trap();  // filed under another conversation than the frame addresses
    }
    if (row->m_messageStatus !=
        (fromSelf ? lumesca::ChatMessageStatus::Read : lumesca::ChatMessageStatus::Unread)) {
        __builtin_trap();
    }
    switch (row->m_contentType) {
        case lumesca::ChatContentType::Text:
        case lumesca::ChatContentType::Audio:
        case lumesca::ChatContentType::Picture:
        case lumesca::ChatContentType::RemoteAddressOnly:
        case 0:
            break;
        default:
            __builtin_trap();
    }
    row->copyWithZone();
}

}  // namespace

LUMESCA_FUZZ_ENTRY(chat_pushed_row)(const std::uint8_t* data, std::size_t size) {
    static const ChatFrameSandbox sandbox("chat-pushed-row");
    quietAppFuzzLogs();
    if (const halyard::VYMessagePtr message =
            halyard::VYMessageFrame::read(std::span<const std::uint8_t>(data, size))) {
        chatPushedRowCheck(*message, false);
        chatPushedRowCheck(*message, true);
    }
    std::error_code ignored;
    std::filesystem::remove_all(halyard::OstraUtil::documentsFolder() / "upload", ignored);
    return 0;
}
