#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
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
    using ReceivedCompletion = std::function<void(const VYMessagePtr& message)>;

    // Waits: the listed conversation of the target, else the store's, else a new one that is neither
    // listed nor stored until a message is filed into it.
    VYConversationPtr getConversation_ChatType(const std::string& targetId, std::int32_t chatType);
    // Queued: appends the next `pageSize` stored conversations not listed yet, then hands a copy of the
    // whole list to the completion.
    void getConversations_onCompleate(std::int32_t pageSize, ConversationsCompletion completion);
    // Queued: moves the message's conversation to the front, counts the message and stores both in one
    // transaction, then calls the completion.
    void addMessage_onCompleate(const VYMessagePtr& message, Completion completion);
    // Waits: the same for a message that arrived, filed as not yet taken (see takeMessage), then the completion runs
    // with it; its transaction has committed when this returns, so the broker may be told it arrived. A copy sent again
    // (the store knows a message of its conversation with the same sender and sender's id, kept or deleted) is not
    // filed and the files its frame brought are removed; the completion then runs with the kept message if no listener
    // has taken that one yet and this process has not handed it over, and never otherwise.
    void addReceivedMessage_onCompleate(const VYMessagePtr& message, ReceivedCompletion completion);
    // Waits: the received messages no listener has taken yet and that were not handed over in this process,
    // in the order they arrived: a process that ended between filing a message and its listeners' turn left
    // them there. Each is handed over from now on.
    std::vector<VYMessagePtr> getUntakenMessages();
    // Waits: whether the message was filed and taken since; false for one the store does not hold.
    bool isMessageTaken(std::uint64_t mid);
    // Waits: a listener has made the message its own (its application wrote what shows it); the mark is on disk
    // when this returns.
    void takeMessage(std::uint64_t mid);
    // Queued: removes the conversation from the list, its rows, messages and media from the store, and the
    // files its messages kept. The messages' identities stay.
    void deleteConversation_ChatType_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                 Completion completion);
    // Queued: the same for one message.
    void deleteMessage_onCompleate(std::uint64_t mid, Completion completion);
    // Queued: the same for the conversation's messages whose ids lie from `firstMid` to `lastMid` (a chat
    // deleted up to the moment it was, so what came after stays): the conversation goes with them when none
    // is left, and shows the newest one left otherwise. Done only in the store at `storePath`, the one open
    // when the deletion was asked: the completion hears false when another store (or none) is open by then.
    void deleteMessages_ChatType_From_To_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                    std::uint64_t firstMid, std::uint64_t lastMid,
                                                    std::filesystem::path storePath,
                                                    std::function<void(bool done)> completion);
    void updateConversation_onCompleate(const VYConversationPtr& conversation, Completion completion);
    VYMessagePtr getMessageByMid(std::uint64_t mid);

    std::int32_t currentConversationId() const { return currentConversationId_; }
    void setCurrentConversationId(std::int32_t id) { currentConversationId_ = id; }

  private:
    // On the database queue.
    void forgetEarlierStore();
    // Moves the message's conversation to the front, counts the message and stores both; an arrived one is
    // marked not yet taken in the same transaction.
    void fileOnQueue(const VYMessagePtr& message, bool arrived = false);
    VYConversationPtr findOnQueue(const std::string& targetId, std::int32_t chatType);
    void deleteMessagesOnQueue(const std::string& targetId, std::int32_t chatType, std::uint64_t firstMid,
                               std::uint64_t lastMid);
    bool isListed(const std::string& key) const;

    std::vector<VYConversationPtr> conversations_;
    std::size_t storedRowsPaged_ = 0;       // conversation rows read from the store by listing
    // Received messages handed over to the listeners in this process and not taken yet: handed over again
    // only by the next process.
    std::set<std::uint64_t> handedOver_;
    std::uint64_t storeGeneration_ = 0;     // the store opening the list belongs to
    std::int32_t currentConversationId_ = 0;
};

// The process's chat manager.
VYChatManager& VYChatManagerShared();

}  // namespace halyard
