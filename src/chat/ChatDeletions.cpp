#include "chat/ChatDeletions.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "halyard/MessageIdGenerator.h"
#include "halyard/StandardTime.h"
#include "halyard/VYImKit.h"

namespace lumesca {

bool ChatDeletions::deleteChat(const std::string& chatId, int chatType) {
    // Ids only grow: every message the kit has filed or made so far has an id below a new one, every later
    // message one above it.
    const std::uint64_t upTo = halyard::MessageIdGenerator::next(halyard::standardTime());
    return SqliteDataManager::sharedInstance().deleteMessagesKeepingDeletion({chatId, chatType, 0, upTo});
}

bool ChatDeletions::deleteMessage(const std::string& chatId, int chatType, std::uint64_t messageId) {
    if (messageId == 0) {
        return false;
    }
    return SqliteDataManager::sharedInstance().deleteMessagesKeepingDeletion(
        {chatId, chatType, messageId, messageId});
}

void ChatDeletions::finishInKit(halyard::VYImKit& kit) {
    const std::string userId = LoginUserUtil::userId();
    // A whole chat's bound was drawn and never stored: ids given from now on stay above it even after the
    // clock was set back, so a message that comes later is never taken for one it deleted.
    for (const ChatDeletion& deletion : kept()) {
        halyard::MessageIdGenerator::raiseFloor(deletion.lastId);
    }
    for (const ChatDeletion& deletion : SqliteDataManager::sharedInstance().queryChatDeletionsUnfinishedInKit()) {
        kit.deleteMessages_ChatType_From_To_onCompleate(
            deletion.chatId, deletion.chatType, deletion.firstId, deletion.lastId,
            [userId, deletion](bool done) {
                if (!done) {
                    LOG_INFO("the deletion in {} waits for its account's chat store", deletion.chatId);
                    return;
                }
                SqliteDataManager::sharedInstance().markChatDeletionFinishedInKitOfUser(userId, deletion);
            });
    }
}

std::vector<ChatDeletion> ChatDeletions::kept() { return SqliteDataManager::sharedInstance().queryChatDeletions(); }

bool ChatDeletions::covers(const std::vector<ChatDeletion>& deletions, const std::string& chatId,
                           std::uint64_t messageId) {
    return std::any_of(deletions.begin(), deletions.end(),
                       [&](const ChatDeletion& deletion) { return deletion.covers(chatId, messageId); });
}

}  // namespace lumesca
