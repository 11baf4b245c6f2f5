/*
 * Keeps the in-memory conversation list in step with the message store. Work on conversations_,
 * storedRowsPaged_ and handedOver_ runs on the database queue, which puts it in order without a
 * lock, and it calls forgetEarlierStore() before relying on them. New messages go through
 * fileOnQueue(), deletions of a range through deleteMessagesOnQueue(). An arrived message is
 * stored as untaken and offered to a listener, and stays so until takeMessage(); handedOver_ keeps
 * it from being offered twice meanwhile.
 */
#include "halyard/VYChatManager.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "halyard/IMLog.h"
#include "halyard/MTDatabase.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFrame.h"

namespace halyard {
namespace {

// The files of deleted messages go with them; only those in the kit's own folder, where everything a message
// keeps is written: a file sent from elsewhere on the phone stays the person's.
void chatManagerRemoveFilesOf(const std::vector<VYMessagePtr>& deleted) {
    const std::filesystem::path folder = OstraUtil::generateTmpPath().lexically_normal();
    for (const VYMessagePtr& message : deleted) {
        for (const std::string& file : message->filesKept()) {
            // Normalising resolves dots before the comparison, so a name such as folder/../a.jpg
            // counts as outside and stays. Only files directly in the folder match; one in a
            // subfolder stays too.
            const std::filesystem::path path = std::filesystem::path(file).lexically_normal();
            if (path.parent_path() != folder) {
                continue;
            }
            std::error_code error;
            // remove() also returns false for a file that is already gone, but then sets no error,
            // so only a real failure is logged. The loop goes on to the other files either way.
            if (!std::filesystem::remove(path, error) && error) {
                IMLog("Could not remove {}: {}", path.filename().string(), error.message());
            }
        }
    }
}

}  // namespace

VYChatManager& VYChatManagerShared() {
    static VYChatManager manager;
    return manager;
}

void VYChatManager::forgetEarlierStore() {
    // A changed generation means another store was opened. The list, the paging offset and the
    // message ids all describe the earlier one; kept, they would mix its conversations into the
    // new store and hold back messages that happen to have the same ids.
    const std::uint64_t generation = MTDatabase::openGeneration();
    if (generation != storeGeneration_) {
        storeGeneration_ = generation;
        conversations_.clear();
        storedRowsPaged_ = 0;
        handedOver_.clear();
    }
}

bool VYChatManager::isListed(const std::string& key) const {
    return std::any_of(conversations_.begin(), conversations_.end(),
                       [&key](const VYConversationPtr& listed) { return listed->dbConversationId() == key; });
}

// Looks in the list first, so that callers change the very object the list shows, then in the
// store, and last makes a new conversation. One from the store or a new one is not listed or saved
// here; fileOnQueue() does that. Must run on the database queue.
VYConversationPtr VYChatManager::findOnQueue(const std::string& targetId, std::int32_t chatType) {
    forgetEarlierStore();
    const std::string key = VYMessage::conversationKey(chatType, targetId);
    for (const VYConversationPtr& listed : conversations_) {
        if (listed->dbConversationId() == key) {
            return listed;
        }
    }
    if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
        if (VYConversationPtr stored = store->getConversation(key)) {
            return stored;
        }
    }
    auto created = std::make_shared<VYConversation>();
    created->chatType = chatType;
    created->conversationId = targetId;
    return created;
}

VYConversationPtr VYChatManager::getConversation_ChatType(const std::string& targetId, std::int32_t chatType) {
    VYConversationPtr found;
    MTDatabase::dispatchOnDatabaseThread_synchronous([&] { found = findOnQueue(targetId, chatType); }, true);
    return found;
}

void VYChatManager::getConversations_onCompleate(std::int32_t pageSize, ConversationsCompletion completion) {
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [this, pageSize, completion = std::move(completion)] {
            forgetEarlierStore();
            if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
                const std::vector<VYConversationPtr> page =
                    store->getConversations_Offset(pageSize, static_cast<std::int32_t>(storedRowsPaged_));
                // Counts rows read, not rows added: if 2 of a page of 20 are listed already, 18
                // are added but the next page still starts at offset 20. The length of the list
                // would be a wrong offset, as it also holds conversations that never came from a
                // page.
                storedRowsPaged_ += page.size();
                for (const VYConversationPtr& conversation : page) {
                    // A conversation that got a message this run is listed already.
                    if (!isListed(conversation->dbConversationId())) {
                        conversations_.push_back(conversation);
                    }
                }
            }
            if (completion) {
                // Hands over the whole list so far, not just the new page, and does so on the
                // database queue.
                completion(conversations_);
            }
        },
        false);
}

void VYChatManager::addMessage_onCompleate(const VYMessagePtr& message, Completion completion) {
    if (!message) {
        return;
    }
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [this, message, completion = std::move(completion)] {
            fileOnQueue(message);
            if (completion) {
                completion();
            }
        },
        false);
}

void VYChatManager::addReceivedMessage_onCompleate(const VYMessagePtr& message, ReceivedCompletion completion) {
    if (!message) {
        return;
    }
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [this, message, completion = std::move(completion)] {
            // Looked up and filed in one piece of work on the store's queue: of two copies arriving together,
            // the second finds the first.
            const std::optional<VYMessage::Identity> identity = message->identity();
            std::shared_ptr<MTDatabase> store = MTDatabase::instance();
            // A message without an identity cannot be recognised as a repeat, so it is filed as
            // new; the same happens when no store is open.
            if (identity && store && store->hasMessageWithIdentity(message->dbConversationId(), *identity)) {
                IMLog("Message {} of {} came again; kept once", static_cast<std::int64_t>(identity->id),
                      identity->sender);
                VYMessageFrame::discardFiles(*message);
                // The kept one may never have reached a listener (the process ended first): this copy is
                // another chance to hand it over.
                forgetEarlierStore();
                VYMessagePtr kept = store->getUntakenMessageWithIdentity(message->dbConversationId(), *identity);
                // insert() succeeds only for an id not yet in the set, so a third copy in the same
                // run offers nothing more. The listener gets the stored message, not this copy,
                // whose files were just discarded.
                if (kept && handedOver_.insert(kept->msgID).second && completion) {
                    completion(kept);
                }
                return;
            }
            fileOnQueue(message, true);
            // Noted before the completion runs, so a getUntakenMessages() made from then on leaves
            // this message out.
            handedOver_.insert(message->msgID);
            if (completion) {
                completion(message);
            }
        },
        true);
}

std::vector<VYMessagePtr> VYChatManager::getUntakenMessages() {
    std::vector<VYMessagePtr> untaken;
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [this, &untaken] {
            forgetEarlierStore();
            if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
                for (VYMessagePtr& message : store->getUntakenMessages()) {
                    // Returns only what this run has not offered yet, and notes it as offered in
                    // the same step: a second call straight after returns nothing unless new
                    // messages were stored.
                    if (handedOver_.insert(message->msgID).second) {
                        untaken.push_back(std::move(message));
                    }
                }
            }
        },
        true);
    return untaken;
}

bool VYChatManager::isMessageTaken(std::uint64_t mid) {
    std::shared_ptr<MTDatabase> store = MTDatabase::instance();
    // With no store open the answer is false.
    return store && store->isMessageTaken(mid);
}

void VYChatManager::takeMessage(std::uint64_t mid) {
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [this, mid] {
            forgetEarlierStore();
            // The id is no longer needed here, since the mark in the store now keeps the message
            // out of the untaken ones. Both change in one piece of work on the queue, so no other
            // work there sees one without the other.
            handedOver_.erase(mid);
            if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
                store->markMessageTaken(mid);
            }
        },
        true);
}

void VYChatManager::fileOnQueue(const VYMessagePtr& message, bool arrived) {
    VYConversationPtr conversation = findOnQueue(message->conversationId().value_or(""), message->chatType);
    // Compares pointers, which works because findOnQueue() returns the listed object itself when
    // there is one. Taking it out and putting it back at the front keeps the latest conversation
    // first without a duplicate; for an unlisted one nothing is erased.
    std::erase(conversations_, conversation);
    conversations_.insert(conversations_.begin(), conversation);
    ++conversation->unReadCount;
    conversation->lastMid = message->msgID;
    conversation->date = message->mTime;
    conversation->message = message;
    if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
        // One transaction, so an arrived message cannot be left in the store without its untaken
        // mark, or a conversation point to a message that was not saved.
        store->transaction([&] {
            store->updateConversation(conversation);
            store->updateMessage(message);
            if (arrived) {
                store->markMessageUntaken(message->msgID);
            }
        });
    }
}

void VYChatManager::deleteConversation_ChatType_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                            Completion completion) {
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [this, targetId, chatType, completion = std::move(completion)] {
            // The range covers every possible id, so no message is left and the conversation
            // itself is deleted as well.
            deleteMessagesOnQueue(targetId, chatType, 0, std::numeric_limits<std::uint64_t>::max());
            if (completion) {
                completion();
            }
        },
        false);
}

void VYChatManager::deleteMessages_ChatType_From_To_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                                std::uint64_t firstMid, std::uint64_t lastMid,
                                                                std::filesystem::path storePath,
                                                                std::function<void(bool done)> completion) {
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [this, targetId, chatType, firstMid, lastMid, storePath = std::move(storePath),
         completion = std::move(completion)] {
            const std::shared_ptr<MTDatabase> store = MTDatabase::instance();
            // Message ids mean something only within their own store; in another one the same
            // numbers could name other messages. The check is made on the queue, in the same piece
            // of work as the deletion, and an empty path matches no store. The completion learns
            // from the flag whether the deletion was attempted.
            const bool sameStore = store && !storePath.empty() && store->databasePath() == storePath;
            if (sameStore) {
                deleteMessagesOnQueue(targetId, chatType, firstMid, lastMid);
            }
            if (completion) {
                completion(sameStore);
            }
        },
        false);
}

void VYChatManager::deleteMessagesOnQueue(const std::string& targetId, std::int32_t chatType, std::uint64_t firstMid,
                                          std::uint64_t lastMid) {
    forgetEarlierStore();
    const std::shared_ptr<MTDatabase> store = MTDatabase::instance();
    if (!store) {
        return;
    }
    const std::string key = VYMessage::conversationKey(chatType, targetId);
    std::vector<VYMessagePtr> deleted;
    std::vector<VYMessagePtr> left;  // newest first
    for (VYMessagePtr& message :
         store->getMessageByConversationId_Limit_FistId(key, std::numeric_limits<std::int32_t>::max(), 0)) {
        (message->msgID >= firstMid && message->msgID <= lastMid ? deleted : left).push_back(std::move(message));
    }
    VYConversationPtr conversation = left.empty() ? nullptr : findOnQueue(targetId, chatType);
    if (conversation) {
        conversation->lastMid = left.front()->msgID;
        conversation->date = left.front()->mTime;
        conversation->message = left.front();
        // Counted afresh from the remaining messages, since the deleted ones may have been read or
        // unread.
        conversation->unReadCount = static_cast<std::int32_t>(
            std::count_if(left.begin(), left.end(), [](const VYMessagePtr& message) { return message->isUnread; }));
    } else {
        std::erase_if(conversations_,
                      [&key](const VYConversationPtr& listed) { return listed->dbConversationId() == key; });
    }
    store->transaction([&] {
        store->deleteMessagesByConversationId_From_To(key, firstMid, lastMid);
        if (conversation) {
            store->updateConversation(conversation);
        } else {
            store->deleteConversation(key);
        }
    });
    // Files go after the rows: if the process ends in between, a stray file remains rather than a
    // stored message whose file is missing.
    chatManagerRemoveFilesOf(deleted);
}

void VYChatManager::deleteMessage_onCompleate(std::uint64_t mid, Completion completion) {
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [mid, completion = std::move(completion)] {
            if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
                // Read before the row is deleted, because the message is what knows its files.
                if (VYMessagePtr deleted = store->getMessageByMid(mid)) {
                    store->deleteMessageByMid(mid);
                    chatManagerRemoveFilesOf({deleted});
                }
            }
            if (completion) {
                completion();
            }
        },
        false);
}

void VYChatManager::updateConversation_onCompleate(const VYConversationPtr& conversation, Completion completion) {
    MTDatabase::dispatchOnDatabaseThread_synchronous(
        [conversation, completion = std::move(completion)] {
            if (std::shared_ptr<MTDatabase> store = MTDatabase::instance()) {
                store->updateConversation(conversation);
            }
            // Runs even with no store open, so it tells that the work is over, not that a row was
            // written.
            if (completion) {
                completion();
            }
        },
        false);
}

VYMessagePtr VYChatManager::getMessageByMid(std::uint64_t mid) {
    // Asks the store directly on the calling thread; null when none is open.
    std::shared_ptr<MTDatabase> store = MTDatabase::instance();
    return store ? store->getMessageByMid(mid) : nullptr;
}

}  // namespace halyard
