#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace img {
class Bitmap;
}

namespace lumesca {

// What a chat message carries (`m_contentType`). The conversation lists show only text, audio, picture
// and location messages; homework notices and question invitations share the table but not the lists.
struct ChatContentType {
    static constexpr int Text = 1;
    static constexpr int Audio = 2;
    static constexpr int Picture = 3;
    static constexpr int Homework = 4;
    static constexpr int Location = 6;
    static constexpr int OtherPushed = 9;
    static constexpr int RemoteAddressOnly = 11;
    static constexpr int QuestionInvitation = 12;
};

// Where a message is on its way (`m_messageStatus`).
struct ChatMessageStatus {
    static constexpr int SendFailed = -1;
    static constexpr int Sending = 0;
    static constexpr int Sent = 1;
    static constexpr int Read = 2;
    static constexpr int Unread = 3;
};

// One chat message, shared by the chat screens, the message centre, the contacts and the local database;
// homework notices and question invitations travel in the same record.
class ADTChatMessage {
  public:
    // A message made in this run: shown in the last section, never scrolled for, not pinned.
    ADTChatMessage() = default;

    // A message pushed by the chat server: {"content_type", "content", "group_id", "from": {"id", "name"}}.
    // It is received, unread and stamped with the current local time; unlike a message made here it is
    // not marked for the last section and has no pin mark.
    static std::shared_ptr<ADTChatMessage> initWithDic(const nlohmann::json& pushed);

    // A copy stamped with the current local time; the scroll, search and attachment marks start afresh.
    std::shared_ptr<ADTChatMessage> copyWithZone() const;

    std::string m_idInDB;  // the chat transport's 64-bit message id in decimal: the row's key
    std::string m_strOppositeSideName;
    std::string m_chatId;          // the group id in a group chat, the other party's id one-to-one
    std::string m_strMessageBody;  // text; for audio the voice address
    std::string m_strShiftedMsg;   // the text to display
    std::string m_strFileId;
    int m_isFromSelf = 0;
    int m_messageStatus = ChatMessageStatus::Sending;
    std::string m_strTime;  // "yyyy-MM-dd HH:mm:ss", local time
    std::string m_oppositeChaterId;
    int m_contentType = 0;
    int m_chatType = 0;  // 0 one-to-one, 1 group
    std::string m_strMediaPath;
    std::int64_t m_duration = 0;        // voice length in seconds
    int m_timeLabState = 0;             // 1 when a time label shows above the message
    std::string m_strBelongToDuration;  // the minute bucket that decides time labels
    bool m_isInsertLastSection = true;
    bool m_isScrollToBottom = false;
    bool m_isSearched = false;
    std::int64_t m_unReadCount = 0;
    std::string m_msgid;
    std::string m_strTimestamp;
    std::string m_strIsNeedTop = "0";
    std::string attid;
    std::shared_ptr<const img::Bitmap> m_image;  // a picture on its way out; never stored
};

}  // namespace lumesca
