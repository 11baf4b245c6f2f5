/*
 * Opens, switches, repairs and closes the chat store's SQLite file, with the connection used on
 * one database queue. A process-wide slot holds the current MTDatabase; initDatabaseWithName fills
 * it or points the same object at another file, and destroy empties it. Opening goes through
 * openConnection, then upgradeTables, then raiseIdFloor, and raises a generation count that tells
 * readers their cached data is out of date. Mutexes guard what other threads also read: the slot,
 * the path and the two maps.
 */
#include "halyard/MTDatabase.h"

#include <algorithm>
#include <atomic>
#include <sqlite3.h>
#include <system_error>

#include "halyard/IMLog.h"
#include "halyard/MTDatabaseStatements.h"
#include "halyard/MessageIdGenerator.h"
#include "halyard/VYChatManager.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteSavepoint.h"
#include "platform/os/DispatchQueue.h"
#include "platform/os/Sandbox.h"

namespace halyard {
namespace {

using lumesca::SqliteConnection;

struct StoreShared {
    std::mutex mutex;  // guards store and name
    std::shared_ptr<MTDatabase> store;
    std::filesystem::path path;
};

// Made on first use, so storeDatabaseQueue can fix its place in the order of destruction by
// calling it.
StoreShared& storeShared() {
    static StoreShared shared;
    return shared;
}

os::DispatchQueue& storeDatabaseQueue() {
    // At exit statics are destroyed in the reverse order of their making, and the queue's worker runs until
    // the queue is destroyed: what its tasks use (the shared store, the chat manager whose list lives on the
    // queue, the chat log) is made first, so that it is still there while the last tasks run.
    static os::DispatchQueue queue = [] {
        storeShared();
        VYChatManagerShared();
        IMLogPrepare();
        return os::DispatchQueue("chat.database");
    }();
    return queue;
}

std::atomic<std::uint64_t>& storeOpenGeneration() {
    static std::atomic<std::uint64_t> generation{0};
    return generation;
}

// Just these two codes say that the file itself is bad. Other errors, such as a locked file or a
// full disk, must not cause a store to be moved aside.
bool storeIsDamaged(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

}  // namespace

MTDatabase::MTDatabase(const Token&, std::filesystem::path path) : path_(std::move(path)) {}

MTDatabase::~MTDatabase() = default;

std::filesystem::path MTDatabase::pathForName(const std::optional<std::string>& name) {
    return os::Sandbox::documents() / (name.value_or("tgdatabasedata") + ".db");
}

void MTDatabase::initDatabaseWithName(const std::optional<std::string>& name) {
    StoreShared& shared = storeShared();
    std::filesystem::path path = pathForName(name);
    // Held until the work is queued, so that openings reach the queue in the same order as the
    // path changes here.
    std::lock_guard lock(shared.mutex);
    // Asking again for the store already in place neither reopens it nor raises the generation.
    if (shared.store && shared.path == path) {
        return;
    }
    shared.path = path;
    if (!shared.store) {
        shared.store = std::make_shared<MTDatabase>(Token{}, path);
        std::shared_ptr<MTDatabase> store = shared.store;
        dispatchOnDatabaseThread_synchronous([store] { store->initDatabase(); }, false);
        return;
    }
    // Another user's store: it closes behind the work already queued for it.
    std::shared_ptr<MTDatabase> store = shared.store;
    // The object stays and only its file changes, so those who hold the store follow it to the new
    // one.
    dispatchOnDatabaseThread_synchronous([store, path] { store->switchTo(path); }, false);
}

std::shared_ptr<MTDatabase> MTDatabase::instance() {
    std::lock_guard lock(storeShared().mutex);
    return storeShared().store;
}

void MTDatabase::destroy() {
    std::shared_ptr<MTDatabase> store;
    {
        // The lock covers just the emptying of the slot. closeDatabase waits for the queue, and a
        // task there that calls instance() would otherwise wait for this lock for good.
        std::lock_guard lock(storeShared().mutex);
        store = std::move(storeShared().store);
        storeShared().path.clear();
    }
    if (store) {
        store->closeDatabase();
    }
    // What was read from the closed store (the conversation list's cache) belongs to nobody now.
    ++storeOpenGeneration();
}

void MTDatabase::updateMessageInStoreNamed(const std::string& name, const VYMessagePtr& message) {
    dispatchOnDatabaseThread_synchronous(
        [path = pathForName(name), message] {
            // Compared on the database queue, where switchTo changes the path, so the store cannot
            // move to another file between the test and the update.
            if (std::shared_ptr<MTDatabase> open = instance(); open && open->databasePath() == path) {
                open->updateMessage(message);
                return;
            }
            // Opened aside: the open store, its maps and the list read from it stay as they are.
            MTDatabase aside(Token{}, path);
            // Neither raises the generation nor the id floor, as initDatabase would. The
            // connection closes when the local object goes out of scope.
            if (aside.openConnection()) {
                aside.upgradeTables();
                aside.updateMessage(message);
            }
        },
        false);
}

std::uint64_t MTDatabase::openGeneration() { return storeOpenGeneration().load(); }

void MTDatabase::prepareDatabaseQueue() { storeDatabaseQueue(); }

bool MTDatabase::isCurrentQueueDatabaseQueue() { return storeDatabaseQueue().isCurrent(); }

void MTDatabase::dispatchOnDatabaseThread_synchronous(const std::function<void()>& work, bool synchronous) {
    os::DispatchQueue& queue = storeDatabaseQueue();
    // Work asked for from the queue itself runs at once, whatever the flag says: waiting would
    // block the queue on itself. Such a caller therefore finds even unsynchronous work finished on
    // return, ahead of tasks already queued.
    if (queue.isCurrent()) {
        work();
    } else if (synchronous) {
        queue.sync(work);
    } else {
        queue.async(work);
    }
}

std::filesystem::path MTDatabase::databasePath() const {
    // The path is replaced on the database queue but read from other threads too.
    std::lock_guard lock(pathMutex_);
    return path_;
}

void MTDatabase::initDatabase() {
    if (!openConnection()) {
        database_.reset();
        IMLog("***** Error: couldn't open database! *****");
    } else {
        upgradeTables();
        raiseIdFloor();
    }
    // Raised after a failed opening as well, since what was cached from the previous store is out
    // of date either way.
    ++storeOpenGeneration();
}

bool MTDatabase::openConnection() {
    const std::filesystem::path path = databasePath();
    // The second round is for the fresh file made after a damaged one was moved aside. If that one
    // fails too, the store stays closed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        database_ = SqliteConnection::open(path, error);
        if (!database_) {
            IMLog("Chat store {} does not open: {}", path.filename().string(), error);
            return false;
        }
        // The first read of the file tells whether it is a database at all.
        if (database_->execute("PRAGMA journal_mode=WAL")) {
            database_->execute("PRAGMA encoding=\"UTF-8\"");
            database_->execute("PRAGMA synchronous=NORMAL");
            database_->execute("PRAGMA temp_store=MEMORY");
            return true;
        }
        const int code = database_->lastErrorCode();
        IMLog("Chat store {} is not usable: {}", path.filename().string(), database_->lastError());
        // The connection must be closed before its files are renamed.
        database_.reset();
        if (attempt > 0 || !storeIsDamaged(code)) {
            return false;  // the file stays for a later try; the store answers empty
        }
        // Its journal goes along, so the new file never meets the old file's pages.
        bool movedAside = true;
        for (const char* suffix : {"-wal", "-shm", ""}) {
            std::filesystem::path from = path;
            from += suffix;
            std::filesystem::path aside = path;
            // For a store a.db the names become a.db.damaged-wal, a.db.damaged-shm and
            // a.db.damaged, which keeps the moved files together as a set SQLite can open.
            aside += std::string(".damaged") + suffix;
            std::error_code error;
            // A journal file that does not exist is no failure; a rename that fails is, and
            // prevents the second round.
            if (std::filesystem::exists(from, error)) {
                std::filesystem::rename(from, aside, error);
                movedAside = movedAside && !error;
            }
        }
        if (!movedAside) {
            return false;
        }
        IMLog("Moved the damaged chat store {} aside to {}.damaged", path.filename().string(),
              path.filename().string());
    }
    return false;
}

void MTDatabase::upgradeTables() {
    if (!database_) {
        return;
    }
    // With schema version n, the tables numbered n-2, n-1 and n+1 go, and their rows are not
    // carried over. Those numbered n stay, so the statements below also run against tables that
    // already exist and must tolerate them.
    for (int version : {kSchemaVersion - 2, kSchemaVersion - 1, kSchemaVersion + 1}) {
        for (const char* table : {"message_v", "converstion_v", "media_v", "message_identity_v", "message_untaken_v"}) {
            database_->execute("DROP TABLE IF EXISTS " + std::string(table) + std::to_string(version));
        }
    }
    database_->execute(store_sql::kCreateConversations);
    database_->execute(store_sql::kCreateMessages);
    database_->execute(store_sql::kCreateMessageIndex);
    database_->execute(store_sql::kCreateMedia);
    database_->execute(store_sql::kCreateIdentities);
    database_->execute(store_sql::kDropWideIdentityIndex);
    database_->execute(store_sql::kCreateIdentityIndex);
    database_->execute(store_sql::kCreateUntaken);
}

void MTDatabase::raiseIdFloor() {
    std::uint64_t highest = 0;
    for (const char* sql : store_sql::kHighestMessageMids) {
        database_->query(sql, [&highest](const lumesca::SqliteStatement& row) {
            // A null is skipped, so a store without messages passes 0 on.
            if (!row.isNull(0)) {
                highest = std::max(highest, static_cast<std::uint64_t>(row.integer(0)));
            }
            return false;
        });
    }
    // The highest mid of the queries is handed to the generator before queued work that follows
    // the opening can use the store.
    MessageIdGenerator::raiseFloor(highest);
}

void MTDatabase::switchTo(std::filesystem::path path) {
    // The old connection and the maps go before the path changes, so nothing read from one user's
    // file is served with another's.
    database_.reset();
    clearMaps();
    {
        std::lock_guard lock(pathMutex_);
        path_ = std::move(path);
    }
    initDatabase();
}

void MTDatabase::clearMaps() {
    {
        // The two locks are taken one after the other, not together, so this adds no lock order to
        // keep.
        std::lock_guard lock(conversationsMutex_);
        conversationsById_.clear();
    }
    std::lock_guard lock(messagesMutex_);
    messagesById_.clear();
}

void MTDatabase::transaction(const std::function<void()>& work) {
    // Waits for the result, which is why the work can be captured by reference.
    dispatchOnDatabaseThread_synchronous(
        [this, &work] {
            // The work still runs when no file is open, just without a savepoint around it.
            if (!database_) {
                work();
                return;
            }
            lumesca::SqliteSavepoint savepoint(*database_);
            work();
            // A failed commit is logged and not reported to the caller.
            if (savepoint.active() && !savepoint.release()) {
                IMLog("A chat store transaction did not commit: {}", database_->lastError());
            }
        },
        true);
}

void MTDatabase::dropDatabase() { dropDatabase_(true); }

void MTDatabase::dropDatabase_(bool removeFile) {
    dispatchOnDatabaseThread_synchronous(
        [this, removeFile] {
            if (removeFile) {
                // Closed first, so that the files are not removed under an open connection;
                // initDatabase then makes an empty store at the same path.
                database_.reset();
                const std::filesystem::path path = databasePath();
                std::error_code ignored;
                for (const char* suffix : {"", "-wal", "-shm"}) {
                    std::filesystem::path file = path;
                    file += suffix;
                    std::filesystem::remove(file, ignored);
                }
                initDatabase();
            } else if (database_) {
                database_->execute(std::string("DROP TABLE IF EXISTS ") + store_sql::kMessageTable);
                database_->execute(std::string("DROP TABLE IF EXISTS ") + store_sql::kConversationTable);
                database_->execute(std::string("DROP TABLE IF EXISTS ") + store_sql::kMediaTable);
                database_->execute(std::string("DROP TABLE IF EXISTS ") + store_sql::kIdentityTable);
                database_->execute(std::string("DROP TABLE IF EXISTS ") + store_sql::kUntakenTable);
            }
            // Runs on the database queue after the stored data is gone but before the maps are
            // cleared.
            if (cleanupEverythingBlock_) {
                cleanupEverythingBlock_();
            }
            clearMaps();
            // Needed after the single drops; after a new file it repeats what initDatabase did.
            upgradeTables();
        },
        false);
}

void MTDatabase::setCleanupEverythingBlock(std::function<void()> block) {
    // Set on the queue that also reads it, so the block needs no lock.
    dispatchOnDatabaseThread_synchronous([this, &block] { cleanupEverythingBlock_ = std::move(block); }, true);
}

void MTDatabase::closeDatabase() {
    // Waits, so work queued earlier still finds the store open and the file is closed on return.
    dispatchOnDatabaseThread_synchronous([this] { database_.reset(); }, true);
}

std::size_t MTDatabase::messageMapSize() const {
    std::lock_guard lock(messagesMutex_);
    return messagesById_.size();
}

}  // namespace halyard
