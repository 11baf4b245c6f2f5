#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halyard/VYConversation.h"
#include "halyard/VYMessage.h"

namespace halyard {

// The conversations of the signed-in user, most recently active first, one entry per conversation key.
// The list lives on the database queue: every lookup, change and completion runs there, so messages filed
// from several threads at once find one conversation between them. When the store opens another user's
// file, the list starts over empty.
class VYChatManager {
  public:
    using Completion = std::function<void()>;
    using ConversationsCompletion = std::function<void(std::vector<VYConversationPtr>)>;

    // Waits: the listed conversation of the target, else the store's, else a new one that is neither
    // listed nor stored until a message is filed into it.
    VYConversationPtr getConversation_ChatType(const std::string& targetId, std::int32_t chatType);
    // Queued: appends the next `pageSize` stored conversations not listed yet, then hands a copy of the
    // whole list to the completion.
    void getConversations_onCompleate(std::int32_t pageSize, ConversationsCompletion completion);
    // Queued: moves the message's conversation to the front, counts the message and stores both in one
    // transaction, then calls the completion.
    void addMessage_onCompleate(const VYMessagePtr& message, Completion completion);
    // The same for a message that arrived, unless the store knows one of its conversation with the same
    // sender and sender's id, kept or deleted (a copy sent again): then nothing is filed, the files its frame
    // brought are removed and the completion never runs.
    void addReceivedMessage_onCompleate(const VYMessagePtr& message, Completion completion);
    // Queued: removes the conversation from the list, its rows, messages and media from the store, and the
    // files its messages kept. The messages' identities stay.
    void deleteConversation_ChatType_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                 Completion completion);
    // Queued: the same for one message.
    void deleteMessage_onCompleate(std::uint64_t mid, Completion completion);
    void updateConversation_onCompleate(const VYConversationPtr& conversation, Completion completion);
    VYMessagePtr getMessageByMid(std::uint64_t mid);

    std::int32_t currentConversationId() const { return currentConversationId_; }
    void setCurrentConversationId(std::int32_t id) { currentConversationId_ = id; }

  private:
    // On the database queue.
    void forgetEarlierStore();
    // Moves the message's conversation to the front, counts the message and stores both.
    void fileOnQueue(const VYMessagePtr& message);
    VYConversationPtr findOnQueue(const std::string& targetId, std::int32_t chatType);
    bool isListed(const std::string& key) const;

    std::vector<VYConversationPtr> conversations_;
    std::size_t storedRowsPaged_ = 0;       // conversation rows read from the store by listing
    std::uint64_t storeGeneration_ = 0;     // the store opening the list belongs to
    std::int32_t currentConversationId_ = 0;
};

// The process's chat manager.
VYChatManager& VYChatManagerShared();

}  // namespace halyard
