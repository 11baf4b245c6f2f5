// The store's reads and writes of conversations and messages.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "halyard/IMLog.h"
#include "halyard/MTDatabase.h"
#include "halyard/MTDatabaseRowMessage.h"
#include "halyard/MTDatabaseStatements.h"
#include "halyard/VYMessageArchive.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteSavepoint.h"

namespace halyard {

using lumesca::SqliteStatement;

// The message is rebuilt from its archive and then corrected from the row. `dataColumn` differs by
// table because a media row has fewer columns: its archive is column 3, a message row's is column
// 5.
VYMessagePtr rowsMessage(const SqliteStatement& row, int dataColumn, bool hasReadState) {
    VYMessagePtr message = VYMessageArchive::unarchive(row.blob(dataColumn));
    if (!message) {
        IMLog("Skipped a stored message that does not decode");
        return nullptr;
    }
    // The column wins over the archived flag because updateMessageReadStateByConversationId
    // changes the column and leaves the archive as it was. Media rows must pass false: their
    // column 2 is the date, which would make nearly every message unread.
    if (hasReadState) {
        message->isUnread = row.integer(store_sql::kMessageReadStateColumn) != 0;
    }
    return message;
}

// Each call builds new objects from the rows and neither consults nor fills the conversation map,
// so they are not the ones getConversation hands out.
std::vector<VYConversationPtr> MTDatabase::getConversations_Offset(std::int32_t count, std::int32_t offset) {
    std::vector<VYConversationPtr> page;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (!database_) {
                return;
            }
            database_->query(
                store_sql::kConversationPage,
                [&page](const SqliteStatement& row) {
                    VYConversationPtr conversation = VYConversation::fromKey(row.text(0));
                    conversation->date = row.integer(1);
                    conversation->lastMid = static_cast<std::uint64_t>(row.integer(2));
                    // A last message whose archive does not decode leaves this null, yet the
                    // conversation is still listed.
                    conversation->message = VYMessageArchive::unarchive(row.blob(3));
                    conversation->unReadCount = static_cast<std::int32_t>(row.integer(4));
                    page.push_back(std::move(conversation));
                    return true;
                },
                count, offset);
        },
        true);
    return page;
}

// The map's lock is let go before the wait for the queue: work already queued may need the same
// lock, and holding it here would block both sides. A key without a row is not remembered, so
// asking again queries again.
VYConversationPtr MTDatabase::getConversation(const std::string& key) {
    {
        std::lock_guard lock(conversationsMutex_);
        if (auto known = conversationsById_.find(key); known != conversationsById_.end()) {
            return known->second;
        }
    }
    VYConversationPtr conversation;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (!database_) {
                return;
            }
            database_->query(
                store_sql::kConversationByKey,
                [&conversation](const SqliteStatement& row) {
                    conversation = VYConversation::fromKey(row.text(0));
                    conversation->date = row.integer(1);
                    conversation->lastMid = static_cast<std::uint64_t>(row.integer(2));
                    // This statement has no joined archive, so the unread count is column 3 here
                    // and column 4 in the page query. The last message itself is not loaded.
                    conversation->unReadCount = static_cast<std::int32_t>(row.integer(3));
                    return false;
                },
                key);
        },
        true);
    if (conversation) {
        std::lock_guard lock(conversationsMutex_);
        // Another thread may have entered an object for the key while this one was reading.
        // try_emplace then keeps that one and returns it, so callers go on sharing a single object
        // per key.
        conversation = conversationsById_.try_emplace(key, conversation).first->second;
    }
    return conversation;
}

void MTDatabase::updateConversation(const VYConversationPtr& conversation) {
    const std::string key = conversation->dbConversationId();
    {
        std::lock_guard lock(conversationsMutex_);
        conversationsById_[key] = conversation;
    }
    // The fields are copied out now because the object is shared through the map and may change
    // before the queued write runs.
    const std::int64_t date = conversation->date;
    const auto lastMid = static_cast<std::int64_t>(conversation->lastMid);
    const std::int32_t unread = conversation->unReadCount;
    dispatchOnDatabaseThread_synchronous(
        [this, key, date, lastMid, unread] {
            if (database_) {
                database_->run(store_sql::kReplaceConversation, key, date, lastMid, unread);
            }
        },
        false);
}

// Only the conversation goes; its messages stay stored until deleteMessageByConversationId.
void MTDatabase::deleteConversation(const std::string& key) {
    {
        std::lock_guard lock(conversationsMutex_);
        conversationsById_.erase(key);
    }
    dispatchOnDatabaseThread_synchronous(
        [this, key] {
            if (database_) {
                database_->run(store_sql::kDeleteConversation, key);
            }
        },
        false);
}

void MTDatabase::updateMessage(const VYMessagePtr& message) {
    {
        std::lock_guard lock(messagesMutex_);
        messagesById_[message->msgID] = message;
        // The map is ordered by id, so the first entry is the lowest. With 256 newer messages
        // held, storing an older one adds it and drops it again at once; its row is written all
        // the same.
        while (messagesById_.size() > kMessageMapLimit) {
            messagesById_.erase(messagesById_.begin());
        }
    }
    // Archiving happens on the caller's thread, so the queued work handles only copies and never
    // reads the shared message. If it fails, the map entry stays and the stored row, if there is
    // one, keeps its former content.
    std::optional<std::vector<std::uint8_t>> archive = VYMessageArchive::archive(*message);
    if (!archive) {
        IMLog("Message {} cannot be archived", static_cast<std::int64_t>(message->msgID));
        return;
    }
    const auto mid = static_cast<std::int64_t>(message->msgID);
    dispatchOnDatabaseThread_synchronous(
        [this, mid, key = message->dbConversationId(), unread = message->isUnread, status = message->mStatus,
         time = message->mTime, direct = message->mDirect, data = std::move(*archive),
         identity = message->identity()] {
            if (!database_) {
                return;
            }
            // The message, its media row and its identity are kept together or not at all.
            lumesca::SqliteSavepoint together(*database_);
            // REPLACE goes by the message id, so storing a message again with a new send state
            // overwrites its rows rather than adding more. The media table gets a copy of every
            // message stored here.
            database_->run(store_sql::kReplaceMessage, mid, key, unread, status, time, data, direct);
            database_->run(store_sql::kReplaceMedia, mid, key, time, data);
            // A message read back from its archive no longer knows its sender's id: its row keeps it.
            if (identity) {
                database_->run(store_sql::kReplaceIdentity, mid, key, identity->sender,
                               static_cast<std::int64_t>(identity->id));
            }
            // The caller has long gone on by now, so a failed release can only be logged.
            if (together.active() && !together.release()) {
                IMLog("Message {} was not stored: {}", mid, database_->lastError());
            }
        },
        false);
}

// The identity table is asked, not the message table, which is why deleted messages are still
// found. The values are bound as id, sender, key, in the statement's order and not the
// parameters'. A closed store answers false.
bool MTDatabase::hasMessageWithIdentity(const std::string& key, const VYMessage::Identity& identity) {
    bool found = false;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (database_) {
                database_->query(
                    store_sql::kKnownIdentity,
                    [&found](const SqliteStatement&) {
                        found = true;
                        return false;
                    },
                    static_cast<std::int64_t>(identity.id), identity.sender, key);
            }
        },
        true);
    return found;
}

std::vector<VYMessagePtr> MTDatabase::getMessageByConversationId_Limit_FistId(const std::string& key,
                                                                              std::int32_t limit,
                                                                              std::uint64_t firstId) {
    std::vector<VYMessagePtr> page;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (!database_) {
                return;
            }
            const auto onRow = [&page](const SqliteStatement& row) {
                // Undecodable rows have already counted towards the limit in SQL, so a page can
                // come back shorter than `limit` while older messages remain.
                if (VYMessagePtr message = rowsMessage(row, store_sql::kMessageDataColumn, true)) {
                    page.push_back(std::move(message));
                }
                return true;
            };
            // Zero needs its own statement, since "mid < 0" would match no ordinary id. With ids
            // 5, 7 and 9 and a limit of 2, zero gives 9 and 7; passing 7 next gives 5, as the
            // bound itself is left out.
            if (firstId == 0) {
                database_->query(store_sql::kNewestPage, onRow, key, limit);
            } else {
                database_->query(store_sql::kOlderPage, onRow, key, static_cast<std::int64_t>(firstId), limit);
            }
        },
        true);
    return page;
}

std::vector<VYMessagePtr> MTDatabase::getMediaListByConversationId(const std::string& key) {
    std::vector<VYMessagePtr> list;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (database_) {
                database_->query(
                    store_sql::kMediaList,
                    [&list](const SqliteStatement& row) {
                        if (VYMessagePtr message = rowsMessage(row, store_sql::kMediaDataColumn, false)) {
                            list.push_back(std::move(message));
                        }
                        return true;
                    },
                    key);
            }
        },
        true);
    return list;
}

// The row is read even when the map holds the message, so the result is a separate object. Null
// can mean a closed store, no such row or an archive that does not decode.
VYMessagePtr MTDatabase::getMessageByMid(std::uint64_t mid) {
    VYMessagePtr message;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (database_) {
                database_->query(
                    store_sql::kMessageByMid,
                    [&message](const SqliteStatement& row) {
                        message = rowsMessage(row, store_sql::kMessageDataColumn, true);
                        return false;
                    },
                    static_cast<std::int64_t>(mid));
            }
        },
        true);
    return message;
}

void MTDatabase::deleteMessageByConversationId(const std::string& key) {
    {
        std::lock_guard lock(messagesMutex_);
        std::erase_if(messagesById_, [&key](const auto& kept) { return kept.second->dbConversationId() == key; });
    }
    // The work borrows `key` by reference, so it has to finish before this call returns.
    transaction([this, &key] {
        if (database_) {
            database_->run(store_sql::kDeleteMessages, key);
            database_->run(store_sql::kDeleteMedia, key);
        }
    });
}

void MTDatabase::deleteMessageByMid(std::uint64_t mid) {
    {
        std::lock_guard lock(messagesMutex_);
        messagesById_.erase(mid);
    }
    transaction([this, mid = static_cast<std::int64_t>(mid)] {
        if (database_) {
            database_->run(store_sql::kDeleteMessage, mid);
            // The media row carries its own copy of the archive; left behind, it would keep the
            // deleted message in getMediaListByConversationId.
            database_->run(store_sql::kDeleteMediaOfMessage, mid);
        }
    });
}

void MTDatabase::deleteMessagesByConversationId_From_To(const std::string& key, std::uint64_t firstMid,
                                                        std::uint64_t lastMid) {
    {
        std::lock_guard lock(messagesMutex_);
        // Both ends are included, as in SQL's BETWEEN, so the map and the tables lose the same
        // messages. A first id above the last one removes nothing from either.
        std::erase_if(messagesById_, [&](const auto& kept) {
            return kept.first >= firstMid && kept.first <= lastMid && kept.second->dbConversationId() == key;
        });
    }
    // Ids are below 2^62: the stored signed values keep their order.
    const auto first = static_cast<std::int64_t>(std::min<std::uint64_t>(firstMid, std::numeric_limits<std::int64_t>::max()));
    // Without the cap, a caller passing the highest unsigned value to mean "to the end" would bind
    // -1, and BETWEEN would match nothing. Capped, it binds 2^63-1, which lies above every id.
    const auto last = static_cast<std::int64_t>(std::min<std::uint64_t>(lastMid, std::numeric_limits<std::int64_t>::max()));
    transaction([this, &key, first, last] {
        if (database_) {
            database_->run(store_sql::kDeleteMessagesBetween, key, first, last);
            database_->run(store_sql::kDeleteMediaBetween, key, first, last);
        }
    });
}

// Only rows change: objects in the maps keep their flags and counts, and a later updateMessage or
// updateConversation writes those back.
void MTDatabase::updateMessageReadStateByConversationId(const std::string& key) {
    dispatchOnDatabaseThread_synchronous(
        [this, key] {
            if (database_) {
                // Bound in order as the new state, the key and the old state, so rows already read
                // are not rewritten.
                database_->run(store_sql::kMarkMessagesRead, 0, key, 1);
                database_->run(store_sql::kMarkConversationRead, 0, key);
            }
        },
        false);
}

}  // namespace halyard
