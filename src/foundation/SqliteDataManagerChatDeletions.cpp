// The chat deletions: kept for good, and marked once the chat kit has finished its side of each.

#include <limits>

#include "foundation/DatabaseStatements.h"
#include "foundation/SqliteDataManager.h"

namespace lumesca {
namespace {

// Kit ids stay below 2^62; a whole chat's range may name the highest id there is, kept as the highest the
// signed column holds.
std::int64_t chatDeletionStoredId(std::uint64_t id) {
    // 2^63 - 1. An id of 5 stays 5, while the highest unsigned id becomes 9223372036854775807. A
    // bare cast would turn that one into -1, and a BETWEEN ending at -1 would match no positive
    // id.
    constexpr auto kHighest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(id < kHighest ? id : kHighest);
}

}  // namespace

// Records the deletion and removes the messages in one transaction, so neither is committed
// without the other.
bool SqliteDataManager::deleteMessagesKeepingDeletion(const ChatDeletion& deletion) {
    Transaction transaction(*this);
    const auto& scope = transaction.scope();
    if (!transaction.active() || !scope.isLoggedIn()) {
        return false;
    }
    // The converted ends serve both the record and the range below. BETWEEN includes both ends, so
    // firstId and lastId are deleted too.
    const std::int64_t first = chatDeletionStoredId(deletion.firstId);
    const std::int64_t last = chatDeletionStoredId(deletion.lastId);
    // Stored with finishedInKit 0, which keeps it in queryChatDeletionsUnfinishedInKit until it is
    // marked.
    const bool kept = database::write(
        connection_,
        "INSERT INTO chatDeletionTable (loginUserId, chatId, chatType, firstId, lastId, finishedInKit) VALUES (?, ?, ?, "
        "?, ?, 0)",
        scope.userId(), deletion.chatId, deletion.chatType, first, last);
    // A whole chat's rows go whatever their id (rows stored without one included).
    const bool deleted =
        deletion.isWholeChat()
            ? database::write(connection_, "DELETE FROM messageTable WHERE loginUserId = ? AND m_chatId = ?",
                              scope.userId(), deletion.chatId)
            : database::write(connection_,
                              "DELETE FROM messageTable WHERE loginUserId = ? AND m_chatId = ? AND ID BETWEEN ? AND ?",
                              scope.userId(), deletion.chatId, first, last);
    return kept && deleted && transaction.commit();
}

// Finished and unfinished deletions alike, the earliest first.
std::vector<ChatDeletion> SqliteDataManager::queryChatDeletions() {
    return chatDeletionsWhere("SELECT chatId, chatType, firstId, lastId FROM chatDeletionTable WHERE loginUserId = ? "
                              "ORDER BY rowid");
}

std::vector<ChatDeletion> SqliteDataManager::queryChatDeletionsUnfinishedInKit() {
    return chatDeletionsWhere("SELECT chatId, chatType, firstId, lastId FROM chatDeletionTable WHERE loginUserId = ? "
                              "AND finishedInKit = 0 ORDER BY rowid");
}

// The query has to take the user id as its one parameter and select chatId, chatType, firstId and
// lastId in that order, since the reader goes by position.
std::vector<ChatDeletion> SqliteDataManager::chatDeletionsWhere(const char* query) {
    const UserScope scope(*this);
    std::vector<ChatDeletion> deletions;
    if (!scope.isLoggedIn()) {
        return deletions;
    }
    database::read(
        connection_, query,
        [&deletions](const SqliteStatement& row) {
            // A clamped end comes back as 2^63 - 1, not as the id first given. Converting it again
            // gives the same number, so a deletion read here still finds its row when it is
            // marked.
            deletions.push_back({row.text(0), static_cast<int>(row.integer(1)),
                                 static_cast<std::uint64_t>(row.integer(2)),
                                 static_cast<std::uint64_t>(row.integer(3))});
            return true;
        },
        scope.userId());
    return deletions;
}

// Takes the user id from the caller instead of the current login, so the right row is marked even
// if another user has logged in since. The ids pass through the same conversion as on saving, or a
// clamped range would not match.
bool SqliteDataManager::markChatDeletionFinishedInKitOfUser(std::string_view userId, const ChatDeletion& deletion) {
    // There is no UserScope here, so the lock is taken directly.
    const std::lock_guard lock(lock_);
    return database::write(connection_,
                           "UPDATE chatDeletionTable SET finishedInKit = 1 WHERE loginUserId = ? AND chatId = ? AND "
                           "chatType = ? AND firstId = ? AND lastId = ?",
                           userId, deletion.chatId, deletion.chatType, chatDeletionStoredId(deletion.firstId),
                           chatDeletionStoredId(deletion.lastId));
}

}  // namespace lumesca
