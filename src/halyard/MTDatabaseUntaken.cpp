// The store's marks of arrived messages that no listener has taken yet.
#include "halyard/IMLog.h"
#include "halyard/MTDatabase.h"
#include "halyard/MTDatabaseStatements.h"
#include "halyard/MTDatabaseRowMessage.h"
#include "platform/db/SqliteConnection.h"

namespace halyard {
namespace {

using lumesca::SqliteStatement;

// Can return null, which the listing skips and the lookup by identity passes on to its caller.
VYMessagePtr untakenRowsMessage(const SqliteStatement& row) {
    return rowsMessage(row, store_sql::kMessageDataColumn, true);
}

}  // namespace

void MTDatabase::markMessageUntaken(std::uint64_t mid) {
    dispatchOnDatabaseThread_synchronous(
        [this, mid] {
            // Without a database the call does nothing, and the caller gets no sign of it.
            if (database_) {
                database_->run(store_sql::kMarkUntaken, static_cast<std::int64_t>(mid));
            }
        },
        true);
}

std::vector<VYMessagePtr> MTDatabase::getUntakenMessages() {
    std::vector<VYMessagePtr> messages;
    // The block writes to a local by reference, so the dispatch has to finish the block before it
    // returns.
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (database_) {
                database_->query(store_sql::kUntakenMessages, [&messages](const SqliteStatement& row) {
                    if (VYMessagePtr message = untakenRowsMessage(row)) {
                        messages.push_back(std::move(message));
                    }
                    return true;
                });
            }
        },
        true);
    return messages;
}

bool MTDatabase::isMessageTaken(std::uint64_t mid) {
    // False is also the answer when there is no database, so it does not prove that the message is
    // untaken.
    bool taken = false;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (database_) {
                database_->query(
                    store_sql::kTakenMessage,
                    [&taken](const SqliteStatement&) {
                        taken = true;
                        // The row's presence is the whole answer, so nothing is read from it and
                        // the callback returns false, where the listing returns true to go on.
                        return false;
                    },
                    static_cast<std::int64_t>(mid));
            }
        },
        true);
    return taken;
}

void MTDatabase::markMessageTaken(std::uint64_t mid) {
    dispatchOnDatabaseThread_synchronous(
        [this, mid] {
            // The null test comes first, so lastError() below is only reached with a database.
            if (database_ && !database_->run(store_sql::kMarkTaken, static_cast<std::int64_t>(mid))) {
                IMLog("Message {} stays untaken: {}", static_cast<std::int64_t>(mid), database_->lastError());
            }
        },
        true);
}

VYMessagePtr MTDatabase::getUntakenMessageWithIdentity(const std::string& key, const VYMessage::Identity& identity) {
    // Stays null when there is no database, no matching row, or a row that gives no message;
    // callers cannot tell these apart.
    VYMessagePtr found;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (database_) {
                database_->query(
                    store_sql::kUntakenWithIdentity,
                    [&found](const SqliteStatement& row) {
                        found = untakenRowsMessage(row);
                        return false;
                    },
                    static_cast<std::int64_t>(identity.id), identity.sender, key);
            }
        },
        true);
    return found;
}

}  // namespace halyard
