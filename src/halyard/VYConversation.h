#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halyard/VYMessage.h"

namespace halyard {

// One chat as the kit sees it: the peer or group, its last message and how many messages were filed since
// it was last read. Shared between the chat manager's list, the store's map and the app; the kit changes
// it on the database queue, the app reads its plain fields from the main thread.
class VYConversation : public std::enable_shared_from_this<VYConversation> {
  public:
    using MessagesCompletion = std::function<void(std::vector<VYMessagePtr>)>;

    std::string conversationId;  // the peer's user id or the group id, without the letter
    std::int64_t date = 0;       // mTime of the last message
    std::uint64_t lastMid = 0;
    VYMessagePtr message;        // the last message, when known
    std::int32_t unReadCount = 0;
    std::int32_t chatType = VYMessage::kChatTypeSingle;

    // "u" or "g" and the conversation id.
    std::string dbConversationId() const { return VYMessage::conversationKey(chatType, conversationId); }
    // The conversation a store key names: "u" gives a one-to-one chat, any other letter a group.
    static std::shared_ptr<VYConversation> fromKey(const std::string& key);

    // Queued: one history page, the `pageSize` newest messages below `firstId` (0: the newest page), handed
    // to the completion oldest first on the database queue. The newest page marks the conversation read.
    void loadMessages_PageSize_onCompleate(std::uint64_t firstId, std::int32_t pageSize, MessagesCompletion completion);
    // Waits: clears the stored read flags and the unread count.
    void updateMessageReadState();
    // Queued: every stored message of the conversation, newest first.
    void loadMediaList(MessagesCompletion completion);
    // Rewrites the message's stored row.
    void updateVoiceMessagePlayState(const VYMessagePtr& message);
};

using VYConversationPtr = std::shared_ptr<VYConversation>;

}  // namespace halyard
