/*
 * Turns one message from the kit into a new chat row. Conversation, counterpart and read state are
 * settled first, from the ids and fromSelf; the content follows, chosen by the message's type
 * number. Storing or showing the row is left to the caller, who has to expect null for a command.
 */
#include "chat/ChatPushedRow.h"

#include <optional>
#include <string>

#include "foundation/ADTChatMessage.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"

namespace lumesca {
namespace {

// An absent text becomes an empty one, so the row no longer tells the two apart.
std::string chatPushedText(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

std::shared_ptr<ADTChatMessage> chatRowOfPushedMessage(const halyard::VYMessage& message, bool fromSelf) {
    auto row = std::make_shared<ADTChatMessage>();
    row->m_idInDB = std::to_string(message.msgID);
    // Any non-zero chat type counts as a group and is stored as 1, which the comparisons below
    // depend on.
    row->m_chatType = message.chatType != 0 ? 1 : 0;
    const std::string fromid = chatPushedText(message.fromid);
    const std::string toid = chatPushedText(message.toid);
    // A group message belongs to the group it was sent to, a one-to-one message to its sender.
    // From 17 to 42 one-to-one gives chat 17; from 17 to group 9 gives chat 9 with 17 as the
    // counterpart.
    row->m_chatId = row->m_chatType == 1 ? toid : fromid;
    row->m_oppositeChaterId = fromid;
    row->m_messageStatus = ChatMessageStatus::Unread;
    if (fromSelf) {
        row->m_isFromSelf = 1;
        // For an own message the sender is this user, so a one-to-one chat is named by the
        // recipient: 17 to 42 now gives chat 42. A group's id is already the recipient and needs
        // no change.
        if (row->m_chatType == 0) {
            row->m_chatId = toid;
        }
        row->m_oppositeChaterId = toid;
        row->m_messageStatus = ChatMessageStatus::Read;
    }
    row->m_msgid = row->m_idInDB;
    row->m_strTime = LocalTimeUtil::getLocalTimeWith(static_cast<std::int64_t>(message.mTime));
    // The type number decides the content type, while the cast only guards the reading of fields.
    // If the two disagree, the row keeps its content type but its content fields stay unset. An
    // unlisted type returns the row without any content.
    switch (message.mType) {
        case halyard::VYMessage::kTypeText:
            if (const auto* text = dynamic_cast<const halyard::VYMessageText*>(&message)) {
                row->m_strMessageBody = chatPushedText(text->messageText);
            }
            row->m_contentType = ChatContentType::Text;
            break;
        case halyard::VYMessage::kTypeVoice:
            if (const auto* voice = dynamic_cast<const halyard::VYMessageVoice*>(&message)) {
                row->m_strMediaPath = chatPushedText(voice->fileName);
                row->m_duration = voice->duration;
            }
            row->m_contentType = ChatContentType::Audio;
            break;
        case halyard::VYMessage::kTypeImage:
            if (const auto* image = dynamic_cast<const halyard::VYMessageFileImage*>(&message)) {
                row->m_strMediaPath = chatPushedText(image->remoteUrl);
                // For pictures the message body carries the thumbnail's file name, which the
                // picture cell loads from there; the media path carries the full picture's
                // address.
                row->m_strMessageBody = chatPushedText(image->thumbnailFileName);
            }
            row->m_contentType = ChatContentType::Picture;
            break;
        case halyard::VYMessage::kTypeFile:
            if (const auto* file = dynamic_cast<const halyard::VYMessageFile*>(&message)) {
                row->m_strMediaPath = chatPushedText(file->remoteUrl);
            }
            row->m_contentType = ChatContentType::RemoteAddressOnly;
            break;
        case halyard::VYMessage::kTypeCommand: {
            const auto* command = dynamic_cast<const halyard::VYMessageCMD*>(&message);
            LOG_INFO("收到的命令是 {}", command ? chatPushedText(command->action) : std::string());
            return nullptr;
        }
        default: break;
    }
    return row;
}

}  // namespace lumesca
