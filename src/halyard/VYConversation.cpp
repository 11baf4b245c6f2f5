/*
 * Reads and updates one conversation's rows in the message store, addressing them by the key made
 * of the chat letter and the id. The loads and the read-state update run as tasks on the database
 * queue and look the store up there, so they use whichever one is open when the task runs. With
 * none open, a load still completes, with an empty list.
 */
#include "halyard/VYConversation.h"

#include <algorithm>

#include "halyard/MTDatabase.h"

namespace halyard {

// "u42" becomes a single chat with id "42". An empty key gives a group with an empty id, and the
// emptiness tests keep front() off an empty string.
std::shared_ptr<VYConversation> VYConversation::fromKey(const std::string& key) {
    auto conversation = std::make_shared<VYConversation>();
    conversation->chatType = !key.empty() && key.front() == 'u' ? VYMessage::kChatTypeSingle : VYMessage::kChatTypeGroup;
    conversation->conversationId = key.empty() ? key : key.substr(1);
    return conversation;
}

void VYConversation::loadMessages_PageSize_onCompleate(std::uint64_t firstId, std::int32_t pageSize,
                                                       MessagesCompletion completion) {
    // The conversation stays alive until its page is handed over.
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [conversation = shared_from_this(), firstId, pageSize, completion = std::move(completion)] {
            std::vector<VYMessagePtr> page;
            if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
                page = store->getMessageByConversationId_Limit_FistId(conversation->dbConversationId(), pageSize,
                                                                      firstId);
            }
            // The page is read before this clears the flags, so the query still sees them as they
            // were.
            if (firstId == 0) {
                conversation->updateMessageReadState();
            }
            if (completion) {
                // The store returns the newest first: ids 9, 8, 7 are handed over as 7, 8, 9.
                std::reverse(page.begin(), page.end());
                completion(std::move(page));
            }
        },
        false);
}

void VYConversation::updateMessageReadState() {
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [this] {
            if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
                store->updateMessageReadStateByConversationId(dbConversationId());
            }
            // Reset even when no store is open.
            unReadCount = 0;
        },
        true);
}

void VYConversation::loadMediaList(MessagesCompletion completion) {
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [conversation = shared_from_this(), completion = std::move(completion)] {
            std::vector<VYMessagePtr> list;
            if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
                list = store->getMediaListByConversationId(conversation->dbConversationId());
            }
            if (completion) {
                completion(std::move(list));
            }
        },
        false);
}

void VYConversation::updateVoiceMessagePlayState(const VYMessagePtr& message) {
    // Called directly on the caller's thread; without a store nothing is written.
    if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
        store->updateMessage(message);
    }
}

}  // namespace halyard
