// The local database's hot paths against plain prepared-statement loops doing the same inserts and reads
// on the same file: storing the class contact lists of a login, storing chat messages as they arrive, and
// reading a conversation and the last message of every conversation.

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unicode/translit.h>
#include <nlohmann/json.hpp>

#include "foundation/LoginUserUtil.h"
#include "foundation/PinyinTransform.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/Sandbox.h"
#include "support/RatioReporter.h"

namespace {

using lumesca::ADTChatMessage;
using lumesca::sqliteADO;
using lumesca::SqliteDataManager;
using nlohmann::json;

// Runs paired benchmarks in which one side goes through sqliteADO and SqliteDataManager and the
// other binds and steps its own statements on a second connection to the same file.
// BenchDatabase::shared() builds the sandbox, the tables and the seeded messages on its first
// call, so a benchmark calls it before touching either side. Both sides take their input from
// groupListReply() and messagesToInsert(). The pairs share one messageTable, so whatever an insert
// run adds must be gone before a read run counts rows.
constexpr int kClasses = 50;
// One of the 60 is the teacher at index 0, so a full store writes 50 * 60 = 3000 member rows and a
// class reports 59 students.
constexpr int kMembersPerClass = 60;
// Spread over 200 conversations this adds 50 messages to each while a run lasts.
constexpr int kMessagesToInsert = 10000;
constexpr int kConversations = 200;
// Must stay a multiple of kConversations: 100000 / 200 gives exactly 500 messages in each
// conversation, the count that the conversation read checks for.
constexpr int kStoredMessages = 100000;
// Also the userid of the first member in each class, so the logged-in user appears in all the
// contact lists.
constexpr const char* kUserId = "1001";
constexpr const char* kUserType = "1";
// Messages stored by the insert benchmarks get ids from here on, and are removed after each run.
constexpr std::int64_t kFirstInsertedId = 1000000000;

// Conversation 0 becomes "1034500" and 199 becomes "1034699". The class group ids start at
// "1034700", so the two ranges do not meet.
std::string chatIdOfConversation(int conversation) {
    return fmt::format("1034{}", 500 + conversation);
}

// A "grouplistnew" reply: classes with their members, names drawn from common Chinese characters.
const json& groupListReply() {
    // Built on the first call and kept for the life of the process, so both sides store the very
    // same object.
    static const json reply = [] {
        const std::vector<std::string> surnames = {"王", "李", "张", "刘", "陈",
                                                   "杨", "黄", "赵", "吴", "周"};
        const std::vector<std::string> given = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                                                "勇", "艳", "杰", "娟", "涛", "明", "超", "秀", "英", "华"};
        // The fixed seed keeps the generator's sequence the same from run to run.
        std::mt19937 random(5060);
        json classes = json::array();
        for (int classIndex = 0; classIndex < kClasses; ++classIndex) {
            json members = json::array();
            for (int index = 0; index < kMembersPerClass; ++index) {
                const bool teacher = index == 0;
                // Class 3, index 7 gives userid 200307, dn "13800000307" and short_dn "6607". The
                // step of 100 between classes leaves room for the 60 members, so the ids of
                // non-teachers do not repeat. Numbers and strings are mixed on purpose of the
                // reply format, which is why the raw side turns fields into text first.
                members.push_back(
                    {{"userid", teacher ? 1001 : 200000 + classIndex * 100 + index},
                     {"remoteid", 300000 + index},
                     {"name", surnames[random() % surnames.size()] + given[random() % given.size()] +
                                  given[random() % given.size()]},
                     {"mid", fmt::format("http://files.test/avatar/{}.png", index)},
                     {"type", teacher ? "2" : "1"},
                     {"role", teacher ? "班主任" : "家长"},
                     {"dn", fmt::format("138{:08}", classIndex * 100 + index)},
                     {"short_dn", index % 3 == 0 ? "0" : fmt::format("66{:02}", index)},
                     {"login_type", index % 2 == 0 ? "1" : "0"},
                     {"studentid", fmt::format("s{}", index)},
                     {"studentname", "学生"},
                     {"student_relation", "妈妈"},
                     {"isopen_phone", index % 2}});
            }
            // The members array is moved in, not copied; it is rebuilt from empty for the next
            // class.
            classes.push_back({{"classid", 700 + classIndex},
                               {"id", fmt::format("c{}", classIndex)},
                               {"name", fmt::format("{}年级{}班", classIndex % 6 + 1, classIndex)},
                               {"role", "1"},
                               {"school_name", "实验小学"},
                               {"type", "1"},
                               {"newclassid", fmt::format("n{}", classIndex)},
                               {"studentnum", kMembersPerClass - 1},
                               {"is_shortdn", "1"},
                               {"members", std::move(members)}});
        }
        return classes;
    }();
    return reply;
}

// A temporary sandbox with a logged-in teacher, the database opened through the front, 100,000 stored
// messages in 200 conversations, and a raw connection to the same file.
class BenchDatabase {
  public:
    // The first call does all the set-up and later calls return the same object, which lives until
    // the process exits. Calling it and ignoring the result is enough to have the database ready.
    static BenchDatabase& shared() {
        static BenchDatabase database;
        return database;
    }

    // The connection stays owned by this object, so callers must not close it. Statements prepared
    // on it should be finalized before exit.
    sqlite3* raw() const { return raw_; }

    // A copy would close the same connection and delete the same directory a second time.
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // Both connections are let go before the directory is deleted, since the database file lies
    // inside it. The error_code overload keeps remove_all from reporting a failure by exception,
    // which would end the program if it left a destructor.
    ~BenchDatabase() {
        sqlite3_close_v2(raw_);
        SqliteDataManager::resetSharedInstance();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

  private:
    // The order matters: the sandbox home has to point to the new directory before the login data
    // is written and the database opened, and the tables must exist before the raw connection
    // seeds them, as nothing in this class creates them.
    BenchDatabase() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string and not
        // a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "lumesca-bench-XXXXXX").string();
        home_ = mkdtemp(pattern.data());
        os::Sandbox::setHome(home_);
        lumesca::LoginUserUtil::writeDictionaryToPlist({{"userId", kUserId}, {"userType", kUserType}});
        sqliteADO::initDatabase();
        // A second, independent connection. SQLite lets only one connection write at a time, so a
        // transaction on one side has to be finished before the other side writes.
        sqlite3_open_v2((os::Sandbox::documents() / "v1lumesca.db").c_str(), &raw_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        seedMessages();
    }

    // Fills the table with messages dealt out in turn: message 0 goes to conversation 0, message
    // 199 to conversation 199, message 200 to conversation 0 again. Within a conversation the
    // times rise by one minute per message, so sorting by time gives the insertion order.
    void seedMessages() {
        // One transaction around all the rows saves a commit, with its sync to disk, for each of
        // the 100,000 inserts.
        sqlite3_exec(raw_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // Only seven values change from row to row; the rest are literals. Content type 1 is among
        // the types (1, 2, 3, 6) that the raw reading queries select, so they see all of the
        // seeded rows.
        sqlite3_prepare_v2(
            raw_,
            "INSERT INTO messageTable (ID, m_chatId, m_strOppositeSideName, m_strMessageBody, "
            "m_isFromSelf, m_messageStatus, m_strTime, m_oppositeChaterId, m_contentType, m_chatType, "
            "mediaPath, loginUserId, duration, timeTitleState, belongToDuration, msgId, fileId, "
            "isNeedTop) VALUES (?, ?, '王老师', ?, 0, 2, ?, '1034_9', 1, 1, '', ?, 0, 0, ?, ?, '', '0')",
            -1, &insert, nullptr);
        for (int index = 0; index < kStoredMessages; ++index) {
            const int conversation = index % kConversations;
            const std::string chatId = chatIdOfConversation(conversation);
            const std::string body =
                fmt::format("第{}条消息: 明天上午九点到校参加活动,请家长准时接送。", index);
            // Message 50000 belongs to conversation 0 and has minute 250, which gives "2016-01-01
            // 04:10:00". The last value is 499, which gives "2016-01-02 08:19:00". The day moves
            // on after 400 minutes, not 1440, but the hour and minute keep counting, so the text
            // still sorts in order.
            const int minute = index / kConversations;
            const std::string time = fmt::format("2016-{:02}-{:02} {:02}:{:02}:00", 1 + minute / 10000 % 12,
                                                 1 + minute / 400 % 28, minute / 60 % 24, minute % 60);
            const std::string messageId = fmt::format("m{}", index);
            // Ids run from 1 to 100000, well under kFirstInsertedId, so deleting the inserted
            // messages leaves these alone.
            sqlite3_bind_int64(insert, 1, index + 1);
            // SQLITE_STATIC makes SQLite keep the pointer and copy nothing. That holds here
            // because the strings live until the end of this pass, after the step and the reset.
            sqlite3_bind_text(insert, 2, chatId.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, body.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, time.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, kUserId, -1, SQLITE_STATIC);
            // Binds just the first 14 bytes, the time up to the colon after the hour: "2016-01-01
            // 04:" for message 50000. The buckets of rawTimeAndBucket go on with a minute number,
            // so they do not match these rows.
            sqlite3_bind_text(insert, 6, time.c_str(), 14, SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, messageId.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            // Without the reset the next binds would be refused, as a statement that has been
            // stepped must be reset before it takes new values.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        // Until this commit the other connection sees none of the rows.
        sqlite3_exec(raw_, "COMMIT", nullptr, nullptr, nullptr);
    }

    std::filesystem::path home_;
    sqlite3* raw_ = nullptr;
};

// A prepared statement that finalizes itself.
class RawStatement {
  public:
    // If the SQL cannot be prepared the handle stays null, which sqlite3_finalize accepts as a
    // no-op. The statement must be destroyed before its connection is closed for good, so the
    // benchmarks hold them as locals.
    RawStatement(sqlite3* database, const char* sql) {
        sqlite3_prepare_v3(database, sql, -1, 0, &handle_, nullptr);
    }
    // Two objects with one handle would finalize it twice.
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    ~RawStatement() { sqlite3_finalize(handle_); }
    sqlite3_stmt* get() const { return handle_; }

    // Parameter numbers start at 1. The text is not copied, so the string must stay alive and
    // unchanged until the statement has been run or reset; a temporary passed here would leave a
    // dangling pointer. The length is passed along, so no terminator is searched for.
    void text(int index, const std::string& value) const {
        sqlite3_bind_text(handle_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    }
    // Column numbers start at 0, unlike parameters. SQL NULL comes back as an empty string. The
    // text is read before its byte count, so that the count refers to the UTF-8 form, and the
    // result is a copy that outlives the next step.
    std::string column(int index) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle_, index));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(handle_, index)))
                    : std::string();
    }
    // Fits statements that return no rows: one step does the whole work and the reset makes the
    // statement ready for new values. Bound values survive the reset. The result code is dropped.
    void run() const {
        sqlite3_step(handle_);
        sqlite3_reset(handle_);
    }

  private:
    sqlite3_stmt* handle_ = nullptr;
};

// Gives the text form of a JSON value for binding: "1" stays "1", the number 700 becomes "700",
// null becomes empty, and anything else, such as a boolean or an array, becomes its JSON text.
std::string rawText(const json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_integer()) {
        return std::to_string(value.get<std::int64_t>());
    }
    return value.is_null() ? std::string() : value.dump();
}

// A missing key reads the same as null or an empty string.
std::string rawField(const json& entry, const char* key) {
    const auto found = entry.find(key);
    return found == entry.end() ? std::string() : rawText(*found);
}

// ICU works on UTF-16, so the name is converted, changed in place and converted back. The
// transliterator is passed in because creating one is costly compared with a single name.
std::string rawPinyin(icu::Transliterator& transliterator, const std::string& name) {
    icu::UnicodeString units = icu::UnicodeString::fromUTF8(name);
    transliterator.transliterate(units);
    std::string out;
    units.toUTF8String(out);
    return out;
}

// Replaces the whole contact list in one transaction per iteration: clear, then for each class its
// members followed by the class itself. As the clearing comes first, repeated iterations do not
// pile up rows.
void StoreGroupList50x60_ours(benchmark::State& state) {
    BenchDatabase::shared();
    SqliteDataManager& database = SqliteDataManager::sharedInstance();
    for (auto _ : state) {
        SqliteDataManager::Transaction refresh(database);
        bool stored = sqliteADO::clearContactTable();
        for (const auto& classInfo : groupListReply()) {
            // After the first failure the && chain stops calling the database for the remaining
            // classes, and the check below then leaves out the commit.
            stored = stored &&
                     sqliteADO::saveContactToDB_withGroupID(
                         classInfo["members"], fmt::format("1034{}", classInfo["classid"].get<int>())) &&
                     sqliteADO::saveGroupToDB(classInfo);
        }
        if (!stored || !refresh.commit()) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("the contact lists could not be stored");
            break;
        }
    }
}
// The name replaces the function name in the report. The two sides differ only after the slash, so
// a filter on the first part runs both.
BENCHMARK(StoreGroupList50x60_ours)->Name("StoreGroupList50x60/ours")->Unit(benchmark::kMillisecond);

// Does the storing with statements prepared once before the loop, so an iteration pays only for
// binding, stepping and building the values.
void StoreGroupList50x60_raw(benchmark::State& state) {
    sqlite3* raw = BenchDatabase::shared().raw();
    UErrorCode status = U_ZERO_ERROR;
    // createInstance hands over ownership, hence the unique_ptr. The transform id is the library's
    // own constant, not a copy kept here.
    const std::unique_ptr<icu::Transliterator> transliterator(icu::Transliterator::createInstance(
        icu::UnicodeString(lumesca::kPinyinTransformId, -1, US_INV), UTRANS_FORWARD, status));
    const RawStatement clearGroups(raw, "DELETE FROM contactGroupTable WHERE loginUserId = ?");
    const RawStatement clearMembers(raw, "DELETE FROM contactGroupMemeberTable WHERE loginUserId = ?");
    const RawStatement clearClassMembers(
        raw,
        "DELETE FROM contactGroupMemeberTable WHERE loginUserId = ? AND loginUserType = ? AND groupId = ?");
    const RawStatement clearGroup(raw, "DELETE FROM contactGroupTable WHERE loginUserId = ? AND groupId = ?");
    const RawStatement insertMember(raw,
                                    "INSERT INTO contactGroupMemeberTable (groupId, userId, name, mid, "
                                    "remoteId, type, role, dn, shortdn, "
                                    "loginUserId, loginType, loginUserType, studentid, studentname, "
                                    "student_relation, isOpen_phone, pinyin) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const RawStatement insertGroup(
        raw,
        "INSERT INTO contactGroupTable (groupId, id, groupName, hasshortdn, schoolname, "
        "role, type, loginUserId, newclassid, studentnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");
    const std::string user = kUserId;
    // This is the type of the logged-in user, bound to loginUserType; the role column of a member
    // is filled from the reply.
    const std::string role = kUserType;
    for (auto _ : state) {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        clearGroups.text(1, user);
        clearGroups.run();
        clearMembers.text(1, user);
        clearMembers.run();
        for (const auto& classInfo : groupListReply()) {
            const std::string groupId = "1034" + rawField(classInfo, "classid");
            // Removes the members of this one class before they are written again. The user's rows
            // were all deleted at the start of the transaction, so it finds nothing to delete, but
            // the search is still part of the measured work.
            clearClassMembers.text(1, user);
            clearClassMembers.text(2, role);
            clearClassMembers.text(3, groupId);
            clearClassMembers.run();
            for (const auto& member : classInfo["members"]) {
                const std::string name = rawField(member, "name");
                const std::string shortNumber = rawField(member, "short_dn");
                // The order must match the column list of insertMember, since values are bound by
                // position. The array also keeps the strings alive until run() has finished, which
                // text() needs.
                const std::string values[] = {groupId,
                                              "1034_" + rawField(member, "userid"),
                                              name,
                                              rawField(member, "mid"),
                                              "1034_" + rawField(member, "remoteid"),
                                              rawField(member, "type"),
                                              rawField(member, "role"),
                                              rawField(member, "dn"),
                                              shortNumber == "0" ? std::string() : shortNumber,
                                              user,
                                              rawField(member, "login_type"),
                                              role,
                                              rawField(member, "studentid"),
                                              rawField(member, "studentname"),
                                              rawField(member, "student_relation"),
                                              rawField(member, "isopen_phone") == "0" ? "0" : "1",
                                              rawPinyin(*transliterator, name)};
                // The bound is the number of columns in insertMember; a new column needs a new
                // value above, a new placeholder and a higher bound here.
                for (int index = 0; index < 17; ++index) {
                    insertMember.text(index + 1, values[index]);
                }
                insertMember.run();
            }
            clearGroup.text(1, user);
            clearGroup.text(2, groupId);
            clearGroup.run();
            // Again in the column order of insertGroup. Here a missing is_shortdn ends up as "0",
            // the opposite default of isopen_phone above.
            const std::string values[] = {groupId,
                                          rawField(classInfo, "id"),
                                          rawField(classInfo, "name"),
                                          rawField(classInfo, "is_shortdn") == "1" ? "1" : "0",
                                          rawField(classInfo, "school_name"),
                                          rawField(classInfo, "role"),
                                          rawField(classInfo, "type"),
                                          user,
                                          rawField(classInfo, "newclassid"),
                                          rawField(classInfo, "studentnum")};
            for (int index = 0; index < 10; ++index) {
                insertGroup.text(index + 1, values[index]);
            }
            insertGroup.run();
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(StoreGroupList50x60_raw)->Name("StoreGroupList50x60/raw")->Unit(benchmark::kMillisecond);

// Builds the messages before the timed loop. Ids run from 1000000000 to 1000009999 and serve as
// msgid too. Content type 1 puts the rows within the types the raw reading queries select, so
// leftovers would raise the 500 messages of a conversation by 50.
std::vector<ADTChatMessage> messagesToInsert() {
    std::vector<ADTChatMessage> messages(kMessagesToInsert);
    for (int index = 0; index < kMessagesToInsert; ++index) {
        ADTChatMessage& message = messages[static_cast<std::size_t>(index)];
        message.m_idInDB = std::to_string(kFirstInsertedId + index);
        message.m_chatId = chatIdOfConversation(index % kConversations);
        message.m_strOppositeSideName = "王老师";
        message.m_strMessageBody = fmt::format("第{}条新消息: 今天的作业请在周五前提交。", index);
        message.m_strShiftedMsg = message.m_strMessageBody;
        message.m_messageStatus = 3;
        message.m_strTime = "2016-05-04 21:07:09";
        message.m_oppositeChaterId = "1034_9";
        message.m_contentType = 1;
        message.m_chatType = 1;
        message.m_msgid = message.m_idInDB;
    }
    return messages;
}

// Takes the table back to the seeded rows with the clock stopped, so the next iteration inserts
// the same ids into the same table. It deletes through the raw connection, so the inserting side
// must have committed first; an open write transaction on the other connection would block it.
void removeInsertedMessages(benchmark::State& state) {
    state.PauseTiming();
    const std::string sql = fmt::format("DELETE FROM messageTable WHERE ID >= {}", kFirstInsertedId);
    sqlite3_exec(BenchDatabase::shared().raw(), sql.c_str(), nullptr, nullptr, nullptr);
    state.ResumeTiming();
}

void Insert10000Messages_ours(benchmark::State& state) {
    BenchDatabase::shared();
    SqliteDataManager& database = SqliteDataManager::sharedInstance();
    auto messages = messagesToInsert();
    for (auto _ : state) {
        SqliteDataManager::Transaction arrival(database);
        bool stored = true;
        for (auto& message : messages) {
            // The call stands before the && so that the remaining messages are still inserted
            // after a failure; the failure is remembered and the commit then skipped.
            stored = sqliteADO::insertMessage(message) && stored;
        }
        if (!stored || !arrival.commit()) {
            state.SkipWithError("the messages could not be stored");
            break;
        }
        removeInsertedMessages(state);
    }
}
BENCHMARK(Insert10000Messages_ours)->Name("Insert10000Messages/ours")->Unit(benchmark::kMillisecond);

// The time text and minute bucket the plain way: the C library's local time.
void rawTimeAndBucket(std::string& time, std::string& bucket) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of one shared by the whole process.
    localtime_r(&now, &local);
    // The formatted time takes 19 characters and a terminator, so 24 bytes are enough.
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    time = text;
    bucket = time.substr(0, 14) + std::to_string(local.tm_min + (local.tm_sec > 0 ? 1 : 0));
}

// Runs two statements per message, a lookup for the time label and the insert, inside one
// transaction per iteration.
void Insert10000Messages_raw(benchmark::State& state) {
    sqlite3* raw = BenchDatabase::shared().raw();
    const auto messages = messagesToInsert();
    // Asks whether the user already has a labelled message in this minute bucket, in whatever
    // conversation. LIMIT 1 ends the search at the first match.
    const RawStatement labelled(
        raw,
        "SELECT 1 FROM messageTable WHERE loginUserId = ? AND belongToDuration = ? AND "
        "timeTitleState = 1 LIMIT 1");
    const RawStatement insert(
        raw,
        "INSERT INTO messageTable (ID, m_chatId, m_strOppositeSideName, m_strMessageBody, "
        "m_isFromSelf, m_messageStatus, m_strTime, m_oppositeChaterId, m_contentType, "
        "m_chatType, mediaPath, loginUserId, duration, timeTitleState, belongToDuration, msgId, "
        "fileId, isNeedTop) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::string user = kUserId;
    std::string time;
    std::string bucket;
    for (auto _ : state) {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& message : messages) {
            // The clock is read for each message, so a run that crosses a minute moves on to a new
            // bucket.
            rawTimeAndBucket(time, bucket);
            labelled.text(1, user);
            labelled.text(2, bucket);
            // The first message of a bucket gets label 1 and those after it 0. The lookup sees
            // rows inserted earlier in the same transaction, so when 10,000 messages fall into one
            // minute a single one is labelled. Removing the rows after the iteration makes the
            // next one start without a label.
            const int label = sqlite3_step(labelled.get()) == SQLITE_ROW ? 0 : 1;
            // Ends the lookup so that its parameters can be bound again for the next message.
            sqlite3_reset(labelled.get());

            sqlite3_stmt* row = insert.get();
            // Numbers are bound through the bare handle because RawStatement offers only text. The
            // id is kept as text in the message; stoll would throw if it were not a number.
            sqlite3_bind_int64(row, 1, std::stoll(message.m_idInDB));
            insert.text(2, message.m_chatId);
            insert.text(3, message.m_strOppositeSideName);
            insert.text(4, message.m_strMessageBody);
            sqlite3_bind_int(row, 5, message.m_isFromSelf);
            sqlite3_bind_int(row, 6, message.m_messageStatus);
            insert.text(7, message.m_strTime);
            insert.text(8, message.m_oppositeChaterId);
            sqlite3_bind_int(row, 9, message.m_contentType);
            sqlite3_bind_int(row, 10, message.m_chatType);
            insert.text(11, message.m_strMediaPath);
            insert.text(12, user);
            sqlite3_bind_int64(row, 13, message.m_duration);
            sqlite3_bind_int(row, 14, label);
            insert.text(15, bucket);
            insert.text(16, message.m_msgid);
            insert.text(17, message.m_strFileId);
            insert.text(18, message.m_strIsNeedTop);
            insert.run();
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        removeInsertedMessages(state);
    }
}
BENCHMARK(Insert10000Messages_raw)->Name("Insert10000Messages/raw")->Unit(benchmark::kMillisecond);

// One record per row, filled the same way on both sides.
std::shared_ptr<ADTChatMessage> rawMessageOfRow(const RawStatement& row) {
    auto message = std::make_shared<ADTChatMessage>();
    sqlite3_stmt* handle = row.get();
    message->m_idInDB = std::to_string(sqlite3_column_int64(handle, 0));
    message->m_chatId = row.column(1);
    message->m_strOppositeSideName = row.column(2);
    message->m_strMessageBody = row.column(3);
    message->m_isFromSelf = sqlite3_column_int(handle, 4);
    message->m_messageStatus = sqlite3_column_int(handle, 5);
    message->m_strTime = row.column(6);
    message->m_oppositeChaterId = row.column(7);
    message->m_contentType = sqlite3_column_int(handle, 8);
    message->m_chatType = sqlite3_column_int(handle, 9);
    message->m_strMediaPath = row.column(10);
    message->m_duration = sqlite3_column_int64(handle, 11);
    message->m_timeLabState = sqlite3_column_int(handle, 12);
    message->m_strBelongToDuration = row.column(13);
    message->m_msgid = row.column(14);
    message->m_strFileId = row.column(15);
    return message;
}

// A macro and not a constant, so that the compiler can join it with the literals around it into
// one SQL text. Changing the order or adding a column means changing rawMessageOfRow as well.
#define BENCH_MESSAGE_COLUMNS                                                                                \
    "ID, m_chatId, m_strOppositeSideName, m_strMessageBody, m_isFromSelf, m_messageStatus, m_strTime, "      \
    "m_oppositeChaterId, m_contentType, m_chatType, mediaPath, duration, timeTitleState, belongToDuration, " \
    "msgId, fileId"

// Moves to the next conversation in each iteration and starts over after the 200th, so that the
// reads are not all of the same rows.
void ReadConversationOf500_ours(benchmark::State& state) {
    BenchDatabase::shared();
    int conversation = 0;
    for (auto _ : state) {
        const auto messages = sqliteADO::queryAllMessagesWithChatId(chatIdOfConversation(conversation));
        // 100000 / 200 = 500 messages are expected. The check also fails if the seeding was
        // incomplete or inserted messages were left behind.
        if (!messages || messages->size() != kStoredMessages / kConversations) {
            state.SkipWithError("the conversation could not be read");
            break;
        }
        benchmark::DoNotOptimize(messages);
        conversation = (conversation + 1) % kConversations;
    }
}
BENCHMARK(ReadConversationOf500_ours)->Name("ReadConversationOf500/ours")->Unit(benchmark::kMicrosecond);

void ReadConversationOf500_raw(benchmark::State& state) {
    // rowid settles the order of messages with the same time, the earlier inserted one first.
    const RawStatement query(BenchDatabase::shared().raw(),
                             "SELECT " BENCH_MESSAGE_COLUMNS
                             " FROM messageTable WHERE loginUserId = ? AND m_chatId = ? AND m_contentType IN "
                             "(1, 2, 3, 6) ORDER BY m_strTime, rowid");
    const std::string user = kUserId;
    int conversation = 0;
    for (auto _ : state) {
        const std::string chatId = chatIdOfConversation(conversation);
        query.text(1, user);
        query.text(2, chatId);
        // Declared inside the loop, so freeing the 500 messages is part of the measured time.
        std::vector<std::shared_ptr<ADTChatMessage>> messages;
        while (sqlite3_step(query.get()) == SQLITE_ROW) {
            messages.push_back(rawMessageOfRow(query));
            messages.back()->m_isInsertLastSection = false;
        }
        // Closes the finished read; the next conversation cannot be bound without it.
        sqlite3_reset(query.get());
        benchmark::DoNotOptimize(messages);
        conversation = (conversation + 1) % kConversations;
    }
}
BENCHMARK(ReadConversationOf500_raw)->Name("ReadConversationOf500/raw")->Unit(benchmark::kMicrosecond);

void LastMessageOf200Conversations_ours(benchmark::State& state) {
    BenchDatabase::shared();
    for (auto _ : state) {
        const auto last = sqliteADO::queryCellChatLastMsg(0);
        // One message per seeded conversation is expected, so 200 in all.
        if (!last || last->size() != kConversations) {
            state.SkipWithError("the last messages could not be read");
            break;
        }
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(LastMessageOf200Conversations_ours)
    ->Name("LastMessageOf200Conversations/ours")
    ->Unit(benchmark::kMicrosecond);

// Takes 1 + 200 queries per iteration: one for the distinct conversation ids, then one for the
// newest message of each.
void LastMessageOf200Conversations_raw(benchmark::State& state) {
    sqlite3* raw = BenchDatabase::shared().raw();
    const RawStatement conversations(
        raw,
        "SELECT DISTINCT m_chatId FROM messageTable WHERE loginUserId = ? AND m_contentType IN (1, 2, 3, 6)");
    // Both sort keys run downwards, so the first row is the one that the conversation read would
    // return last. For conversation 0 that is the message of "2016-01-02 08:19:00".
    const RawStatement lastOne(
        raw, "SELECT " BENCH_MESSAGE_COLUMNS
             " FROM messageTable WHERE loginUserId = ? AND m_chatId = ? AND m_contentType IN "
             "(1, 2, 3, 6) ORDER BY m_strTime DESC, rowid DESC LIMIT 1");
    const std::string user = kUserId;
    for (auto _ : state) {
        std::vector<std::string> chatIds;
        conversations.text(1, user);
        while (sqlite3_step(conversations.get()) == SQLITE_ROW) {
            chatIds.push_back(conversations.column(0));
        }
        // The ids are copied out and this read is closed before the lookups begin.
        sqlite3_reset(conversations.get());
        std::vector<std::shared_ptr<ADTChatMessage>> last;
        for (const auto& chatId : chatIds) {
            lastOne.text(1, user);
            lastOne.text(2, chatId);
            if (sqlite3_step(lastOne.get()) == SQLITE_ROW) {
                last.push_back(rawMessageOfRow(lastOne));
            }
            // LIMIT 1 leaves the statement standing on its row, so it must be reset before the
            // next id is bound.
            sqlite3_reset(lastOne.get());
        }
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(LastMessageOf200Conversations_raw)
    ->Name("LastMessageOf200Conversations/raw")
    ->Unit(benchmark::kMicrosecond);

#undef BENCH_MESSAGE_COLUMNS

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
