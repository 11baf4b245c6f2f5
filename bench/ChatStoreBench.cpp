// The chat store against plain prepared statements on a file of the same schema and settings, same run:
// writing 10,000 messages as they are filed, each message's row, media row and identity row in one
// transaction (ours archives each message on the way; the raw side writes the same archives, made
// beforehand) and reading the newest history page of a conversation among 100,000 stored messages (both
// sides read the same rows and decode each row's archive, a MessagePack map, into a message).

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "halyard/MTDatabase.h"
#include "halyard/StandardTime.h"
#include "halyard/VYMessageArchive.h"
#include "halyard/VYMessageText.h"
#include "platform/os/Sandbox.h"
#include "support/RatioReporter.h"

namespace {

using halyard::MTDatabase;

// The write benchmarks take these from one list, so both sides file the same 10,000 messages in
// each iteration.
constexpr int kMessagesToWrite = 10000;
constexpr int kStoredMessages = 100000;
// The recipient is the index modulo 100, so 100,000 stored messages come to 1,000 per
// conversation, and a page of 20 is a small part of the one being read.
constexpr int kStoredConversations = 100;
constexpr int kPageSize = 20;

// The static initialiser does the set-up once per process, and later calls only return the path.
// Whatever opens a store or builds messages calls this first, so that the sandbox home and the
// clock are in place by then.
std::filesystem::path storeBenchHome() {
    static const std::filesystem::path home = [] {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("lumesca-bench-chat-store-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder of the same name may be left from an earlier run;
        // its databases would otherwise be opened already filled.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        os::Sandbox::setHome(folder);
        // With a constant clock, code that reads the standard time gets the same second in every
        // run.
        halyard::setStandardTimeSource([] { return std::int32_t{1500000000}; });
        return folder;
    }();
    return home;
}

// The old instance is destroyed before the new name is set, so the store returned belongs to this
// name. The empty block is dispatched synchronously before returning, which puts that wait ahead
// of the caller's timed loop.
std::shared_ptr<MTDatabase> storeBenchOpen(const std::string& name) {
    storeBenchHome();
    MTDatabase::destroy();
    MTDatabase::initDatabaseWithName(name);
    MTDatabase::dispatchOnDatabaseThread_synchronous([] {}, true);
    return MTDatabase::instance();
}

// Index 142 gives recipient "42" and a text ending in 142, so conversations fill in turn and no
// two texts are equal.
std::shared_ptr<halyard::VYMessageText> storeBenchMessage(int index) {
    auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(
        0, std::to_string(index % kStoredConversations), "今天的作业请在晚上八点前交给老师，谢谢 " + std::to_string(index));
    message->fromid = "1001";
    return message;
}

// A raw connection with the store's settings, on its own file of the store's schema.
sqlite3* storeBenchRawOpen(const std::filesystem::path& file) {
    sqlite3* database = nullptr;
    sqlite3_open(file.c_str(), &database);
    // IF NOT EXISTS lets this run both on a new file and on one the store has already created. The
    // journal mode stays with the file, but synchronous and temp_store belong to the connection
    // and have to be set on every open.
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA temp_store=MEMORY",
          "CREATE TABLE IF NOT EXISTS message_v30 (mid BIGINTEGER PRIMARY KEY NOT NULL,uid TEXT,read_state "
          "INTEGER,send_state INTEGER,date INTEGER,data BLOB,out INTEGER)",
          "CREATE INDEX IF NOT EXISTS uid ON message_v30 (uid)",
          "CREATE TABLE IF NOT EXISTS media_v30 (mid BIGINTEGER PRIMARY KEY NOT NULL,uid TEXT, date INTEGER, data "
          "BLOB)",
          "CREATE TABLE IF NOT EXISTS message_identity_v30 (mid BIGINTEGER PRIMARY KEY NOT NULL,uid TEXT,sender "
          "TEXT,sent_id BIGINTEGER)",
          "CREATE INDEX IF NOT EXISTS identity_sent_id ON message_identity_v30 (sent_id)"}) {
        sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
    }
    return database;
}

// REPLACE deletes a row with the same primary key before inserting. The benchmark loop writes the
// same messages again and again, so iterations after the first overwrite their rows instead of
// failing on a duplicate mid.
constexpr const char* kStoreBenchReplaceMessage =
    "REPLACE INTO message_v30 (mid ,uid ,read_state,send_state,date,data,out) VALUES (?,?,?,?,?,?,?)";
constexpr const char* kStoreBenchReplaceMedia = "REPLACE INTO media_v30 (mid, uid, date, data ) VALUES (?,?,?,?)";
constexpr const char* kStoreBenchReplaceIdentity =
    "REPLACE INTO message_identity_v30 (mid, uid, sender, sent_id) VALUES (?,?,?,?)";

// The statements of one message's write, prepared once.
struct StoreBenchRawStatements {
    // Each pair holds the address of a member and its SQL, and preparing stores the handle through
    // that address. The length of -1 makes SQLite read the text up to its terminating zero.
    explicit StoreBenchRawStatements(sqlite3* database) {
        for (auto [statement, sql] : {std::pair{&begin, "BEGIN"}, std::pair{&commit, "COMMIT"},
                                      std::pair{&message, kStoreBenchReplaceMessage},
                                      std::pair{&media, kStoreBenchReplaceMedia},
                                      std::pair{&identity, kStoreBenchReplaceIdentity}}) {
            sqlite3_prepare_v2(database, sql, -1, statement, nullptr);
        }
    }
    // The struct owns its statements; a copy would finalize the same handles a second time.
    StoreBenchRawStatements(const StoreBenchRawStatements&) = delete;
    StoreBenchRawStatements& operator=(const StoreBenchRawStatements&) = delete;
    // This has to run before the connection is closed, because sqlite3_close refuses with
    // SQLITE_BUSY while prepared statements remain. Finalizing a null handle does nothing.
    ~StoreBenchRawStatements() {
        for (sqlite3_stmt* statement : {begin, commit, message, media, identity}) {
            sqlite3_finalize(statement);
        }
    }

    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* message = nullptr;
    sqlite3_stmt* media = nullptr;
    sqlite3_stmt* identity = nullptr;
};

// Meant for statements that return no rows, where one step runs the whole statement. The reset
// makes it ready to be bound again, since SQLite rejects binding to a statement that has been
// stepped and not reset.
void storeBenchRawStep(sqlite3_stmt* statement) {
    sqlite3_step(statement);
    sqlite3_reset(statement);
}

// One message's rows; in a transaction of their own unless `ownTransaction` is false (the caller's).
void storeBenchRawWrite(const StoreBenchRawStatements& raw, const halyard::VYMessage& source,
                        const std::vector<std::uint8_t>& archive, bool ownTransaction = true) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so these strings and the
    // caller's archive must stay alive until the steps below are done. The pointers remain bound
    // after the return, but each later call binds its own before stepping.
    const std::string key = source.dbConversationId();
    const std::string sender = source.fromid.value_or("");
    const auto mid = static_cast<sqlite3_int64>(source.msgID);
    // SQLite does not nest BEGIN, so a caller that has already opened a transaction must pass
    // false. With true, the three rows are committed together, at the cost of one commit per
    // message.
    if (ownTransaction) {
        storeBenchRawStep(raw.begin);
    }
    sqlite3_bind_int64(raw.message, 1, mid);
    sqlite3_bind_text(raw.message, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(raw.message, 3, source.isUnread ? 1 : 0);
    sqlite3_bind_int(raw.message, 4, source.mStatus);
    sqlite3_bind_int64(raw.message, 5, source.mTime);
    sqlite3_bind_blob(raw.message, 6, archive.data(), static_cast<int>(archive.size()), SQLITE_STATIC);
    sqlite3_bind_int(raw.message, 7, source.mDirect);
    storeBenchRawStep(raw.message);
    sqlite3_bind_int64(raw.media, 1, mid);
    sqlite3_bind_text(raw.media, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(raw.media, 3, source.mTime);
    // The media row carries the same archive bytes as the message row, so each message's blob is
    // written twice.
    sqlite3_bind_blob(raw.media, 4, archive.data(), static_cast<int>(archive.size()), SQLITE_STATIC);
    storeBenchRawStep(raw.media);
    sqlite3_bind_int64(raw.identity, 1, mid);
    sqlite3_bind_text(raw.identity, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(raw.identity, 3, sender.c_str(), static_cast<int>(sender.size()), SQLITE_STATIC);
    // The message id is bound twice, as the row's key and as sent_id, which has an index of its
    // own.
    sqlite3_bind_int64(raw.identity, 4, mid);
    storeBenchRawStep(raw.identity);
    if (ownTransaction) {
        storeBenchRawStep(raw.commit);
    }
}


// Built on the first call and shared by both write benchmarks. The home is set up first so that
// the fixed clock is installed before any message is made.
const std::vector<std::shared_ptr<halyard::VYMessageText>>& storeBenchWrites() {
    static const auto messages = [] {
        storeBenchHome();
        std::vector<std::shared_ptr<halyard::VYMessageText>> made;
        for (int index = 0; index < kMessagesToWrite; ++index) {
            made.push_back(storeBenchMessage(index));
        }
        return made;
    }();
    return messages;
}

void Write10000Messages_ours(benchmark::State& state) {
    const auto& messages = storeBenchWrites();
    std::shared_ptr<MTDatabase> store = storeBenchOpen("MQTTIMwrites");
    for (auto _ : state) {
        for (const auto& message : messages) {
            store->updateMessage(message);
        }
        // This wait is inside the timed loop, so the time the database thread needs to get to the
        // block counts towards the iteration.
        MTDatabase::dispatchOnDatabaseThread_synchronous([] {}, true);
    }
    MTDatabase::destroy();
}

void Write10000Messages_raw(benchmark::State& state) {
    const auto& messages = storeBenchWrites();
    std::vector<std::vector<std::uint8_t>> archives;
    for (const auto& message : messages) {
        // Archives are pushed in message order, so one index picks a message and its own bytes in
        // the loop below.
        archives.push_back(*halyard::VYMessageArchive::archive(*message));
    }
    sqlite3* database = storeBenchRawOpen(storeBenchHome() / "raw-writes.db");
    {
        // The inner scope ends the statements' life before sqlite3_close is called.
        const StoreBenchRawStatements raw(database);
        for (auto _ : state) {
            for (std::size_t index = 0; index < messages.size(); ++index) {
                storeBenchRawWrite(raw, *messages[index], archives[index]);
            }
        }
    }
    sqlite3_close(database);
}

// The store's file with 100,000 messages in 100 conversations, filled once.
std::filesystem::path storeBenchHistoryFile() {
    // The store is opened first so that it creates the file and can tell its path, then destroyed
    // before the raw connection fills that file. The static makes both history benchmarks read the
    // same rows.
    static const std::filesystem::path file = [] {
        std::shared_ptr<MTDatabase> store = storeBenchOpen("MQTTIMhistory");
        const std::filesystem::path path = store->databasePath();
        MTDatabase::destroy();
        sqlite3* database = storeBenchRawOpen(path);
        {
            const StoreBenchRawStatements raw(database);
            // One transaction spans the whole fill, which saves 100,000 separate commits; this is
            // why the writes below pass false.
            storeBenchRawStep(raw.begin);
            for (int index = 0; index < kStoredMessages; ++index) {
                const auto source = storeBenchMessage(index);
                storeBenchRawWrite(raw, *source, *halyard::VYMessageArchive::archive(*source), false);
            }
            // Without the commit, closing the connection would roll the whole fill back.
            storeBenchRawStep(raw.commit);
        }
        sqlite3_close(database);
        return path;
    }();
    return file;
}

void NewestPageOf100000_ours(benchmark::State& state) {
    // Called for its effect: the fill destroys the current store instance, so it has to be
    // finished before the store is opened on the same name below.
    storeBenchHistoryFile();
    std::shared_ptr<MTDatabase> store = storeBenchOpen("MQTTIMhistory");
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getMessageByConversationId_Limit_FistId("u42", kPageSize, 0));
    }
    MTDatabase::destroy();
}

// The raw side's copy of one stored text message, every field its archive holds.
struct StoreBenchRawMessage {
    std::string className;
    int type = 0;
    int chatType = 0;
    std::string fromId;
    std::string toId;
    std::int64_t time = 0;
    int direct = 0;
    int status = 0;
    bool unread = false;
    std::uint64_t id = 0;
    std::string text;
};

// A missing key yields the given default, while a key holding another type, or bytes that are not
// MessagePack, throws. The default also sets the result type: a plain 0 for msgID would read it as
// int and cut a 64-bit id.
StoreBenchRawMessage storeBenchRawDecode(const std::uint8_t* blob, int size) {
    const nlohmann::json archive = nlohmann::json::from_msgpack(blob, blob + size);
    StoreBenchRawMessage message;
    message.className = archive.value("$class", "");
    message.type = archive.value("mType", 0);
    message.chatType = archive.value("chatType", 0);
    message.fromId = archive.value("fromid", "");
    message.toId = archive.value("toid", "");
    message.time = archive.value("mTime", std::int64_t{0});
    message.direct = archive.value("mDirect", 0);
    message.status = archive.value("mStatus", 0);
    message.unread = archive.value("isUnread", false);
    message.id = archive.value("msgID", std::uint64_t{0});
    message.text = archive.value("KEY_1", "");
    return message;
}

void NewestPageOf100000_raw(benchmark::State& state) {
    sqlite3* database = storeBenchRawOpen(storeBenchHistoryFile());
    sqlite3_stmt* page = nullptr;
    // SELECT * returns columns in table order, so in the schema above read_state is column 2 and
    // data is column 5, the indexes used in the loop.
    sqlite3_prepare_v2(database, "SELECT * FROM message_v30 WHERE uid = ? ORDER BY mid DESC limit ?", -1, &page,
                       nullptr);
    for (auto _ : state) {
        std::vector<StoreBenchRawMessage> rows;
        // The length 3 is the byte count of "u42". A literal lives as long as the program, so
        // SQLite may keep the pointer.
        sqlite3_bind_text(page, 1, "u42", 3, SQLITE_STATIC);
        sqlite3_bind_int(page, 2, kPageSize);
        while (sqlite3_step(page) == SQLITE_ROW) {
            // SQLite's blob pointer holds only until the next step, so the row is decoded into its
            // own strings straight away.
            StoreBenchRawMessage& row = rows.emplace_back(
                storeBenchRawDecode(static_cast<const std::uint8_t*>(sqlite3_column_blob(page, 5)),
                                    sqlite3_column_bytes(page, 5)));
            // The column overrides the flag from the archive. Despite its name, read_state is 1
            // for an unread message, as the write above binds it.
            row.unread = sqlite3_column_int64(page, 2) != 0;
        }
        // Ends this read and allows the next iteration to bind again.
        sqlite3_reset(page);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(page);
    sqlite3_close(database);
}

}  // namespace

// The two sides of a pair share the name before the slash and the time unit, so their results can
// be compared directly.
BENCHMARK(Write10000Messages_ours)->Name("Write10000Messages/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Write10000Messages_raw)->Name("Write10000Messages/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(NewestPageOf100000_ours)->Name("NewestPageOf100000/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(NewestPageOf100000_raw)->Name("NewestPageOf100000/raw")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const int result = lumesca::bench::runWithRatios(argc, argv);
    std::error_code ignored;
    // The error-code overload keeps a failed clean-up from throwing, and the benchmark result is
    // returned either way. If no benchmark ran, the call creates the folder just before it is
    // removed.
    std::filesystem::remove_all(storeBenchHome(), ignored);
    return result;
}
