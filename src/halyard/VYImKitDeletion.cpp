/*
 * Deletes a conversation, a single message or a range of message ids, and stops whatever sends are
 * still under way for them. Each of the three delete methods hops to the send-file queue, calls
 * forgetSendsOf with a test that picks out the doomed messages, and only then asks the chat
 * manager to delete from the store. forgetSendsOf clears the maps of published and parked sends,
 * cancels running uploads and withdraws the published copies from the session. Completions come
 * back on the main queue.
 */
#include <filesystem>
#include <set>

#include "halyard/IMLog.h"
#include "halyard/MTDatabase.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYImKit.h"
#include "platform/os/Dispatch.h"

namespace halyard {
namespace {

// The store's deletion is queued from the send-file queue once the sends are forgotten: a result that came
// before has filed its message already, ahead of the deletion on the store's queue, and one that comes after
// files nothing.
std::function<void()> imKitOnMain(std::function<void()> completion) {
    // The wrapper can be called even when the completion is empty, so the delete methods pass it
    // on unchecked and the test inside decides whether anything is dispatched.
    return [completion = std::move(completion)] {
        if (completion) {
            os::dispatch_main(completion);
        }
    };
}

}  // namespace

void VYImKit::deleteConversation_ChatType_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                      std::function<void()> completion) {
    dispatchOnSendFileQueue([self = shared_from_this(), targetId, chatType, completion = std::move(completion)] {
        const std::string key = VYMessage::conversationKey(chatType, targetId);
        // The key may be captured by reference because forgetSendsOf uses the test only during the
        // call and does not keep it.
        self->forgetSendsOf([&key](const VYMessage& message) { return message.dbConversationId() == key; },
                            std::nullopt);
        VYChatManagerShared().deleteConversation_ChatType_onCompleate(targetId, chatType, imKitOnMain(completion));
    });
}

void VYImKit::deleteMessage_onCompleate(std::uint64_t messageId, std::function<void()> completion) {
    dispatchOnSendFileQueue([self = shared_from_this(), messageId, completion = std::move(completion)] {
        // The id is also passed on its own, so marks_ hears of the deletion even when no send of
        // this message is found.
        self->forgetSendsOf([messageId](const VYMessage& message) { return message.msgID == messageId; },
                            messageId);
        VYChatManagerShared().deleteMessage_onCompleate(messageId, imKitOnMain(completion));
    });
}

void VYImKit::deleteMessages_ChatType_From_To_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                          std::uint64_t firstMid, std::uint64_t lastMid,
                                                          std::function<void(bool done)> completion) {
    const std::shared_ptr<MTDatabase> store = MTDatabase::instance();
    // The path is taken at the call, before the hop, so the deletion names the store that was open
    // then, whichever one is open when the queued block runs.
    std::filesystem::path storePath = store ? store->databasePath() : std::filesystem::path();
    auto onMain = [completion = std::move(completion)](bool done) {
        if (completion) {
            os::dispatch_main([completion, done] { completion(done); });
        }
    };
    // With no store path nothing is forgotten or deleted, and the caller hears false on the main
    // queue.
    if (storePath.empty()) {
        onMain(false);
        return;
    }
    dispatchOnSendFileQueue([self = shared_from_this(), targetId, chatType, firstMid, lastMid,
                             storePath = std::move(storePath), onMain = std::move(onMain)]() mutable {
        const std::string key = VYMessage::conversationKey(chatType, targetId);
        self->forgetSendsOf(
            [&key, firstMid, lastMid](const VYMessage& message) {
                // Both ends belong to the range: 5 to 8 matches ids 5, 6, 7 and 8, and a first id
                // above the last matches nothing.
                return message.dbConversationId() == key && message.msgID >= firstMid && message.msgID <= lastMid;
            },
            std::nullopt);
        VYChatManagerShared().deleteMessages_ChatType_From_To_onCompleate(targetId, chatType, firstMid, lastMid,
                                                                          std::move(storePath), std::move(onMain));
    });
}

// Runs on the send-file queue, as it changes the maps of sends directly. Ids are gathered first
// from all places, so a message found in several of them is handled once.
void VYImKit::forgetSendsOf(const std::function<bool(const VYMessage&)>& deleted,
                            std::optional<std::uint64_t> alsoDeleted) {
    std::set<std::uint64_t> ids;
    if (alsoDeleted) {
        ids.insert(*alsoDeleted);
    }
    // Every kind owes its send in one of three places: a copy out with the session, an upload before its
    // publish, or a mark waiting for the session to come back (its copies reported failed may still be with
    // the session, kept for a late acknowledgement).
    std::set<std::int32_t> tokens;
    // One message can be out under several tokens: with 7 and 9 both leading to message 42, ids
    // gets 42 once and tokens gets 7 and 9.
    for (auto pending = sendMessage_.begin(); pending != sendMessage_.end();) {
        if (deleted(*pending->second)) {
            ids.insert(pending->second->msgID);
            tokens.insert(pending->first);
            pending = sendMessage_.erase(pending);
        } else {
            ++pending;
        }
    }
    for (auto parked = delayedSendMessage_.begin(); parked != delayedSendMessage_.end();) {
        if (deleted(*parked->second)) {
            ids.insert(parked->first);
            parked = delayedSendMessage_.erase(parked);
        } else {
            ++parked;
        }
    }
    for (const VYMessagePtr& waiting : marks_.unacknowledged()) {
        if (deleted(*waiting)) {
            ids.insert(waiting->msgID);
        }
    }
    for (const std::uint64_t id : ids) {
        if (const auto upload = requestDict_.find(id); upload != requestDict_.end()) {
            MQHttpRquestManager::getInstance().cancelRequestByToken(upload->second);
            requestDict_.erase(upload);
        }
        // marks_ may return tokens that sendMessage_ no longer holds; the set keeps a token known
        // to both only once.
        tokens.merge(marks_.deleted(id));
        IMLog("Message {} deleted: its send is forgotten", static_cast<std::int64_t>(id));
    }
    session_->withdrawRpcs(std::move(tokens));
}

}  // namespace halyard
