/*
 * Holds the school in one SQLite connection shared by all handlers, with a mutex to keep their
 * work apart. open creates and seeds the tables of every area in a single transaction, and a store
 * is handed out only once that has succeeded. Writes of several steps run inside a savepoint, so
 * they go in whole or not at all. Reads pair a column list with a reader that picks the values by
 * position, and messagesFor builds a user's message list from the account, the children and the
 * messages table.
 */
#include "SchoolStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "ChatHistory.h"
#include "ClassFeed.h"
#include "SchoolBag.h"
#include "SchoolCatalogue.h"
#include "SchoolHomework.h"
#include "SchoolKeptLists.h"
#include "SchoolLibrary.h"
#include "SchoolMessageExtras.h"
#include "SchoolReplies.h"
#include "SchoolReports.h"
#include "SchoolRows.h"
#include "SchoolSeed.h"
#include "SchoolTables.h"
#include "StackCircles.h"
#include "platform/db/SqliteSavepoint.h"

namespace lumesca::localstack {
namespace {

// class_ids and user_ids hold lists as text, which schoolListItems splits, so who a message
// reaches is worked out in messagesFor and not by a join. teaching has no key; the queries below
// use it only inside IN, where a repeated row changes nothing.
constexpr std::string_view kSchoolSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(account TEXT PRIMARY KEY, password_digest TEXT NOT NULL,
    user_id TEXT NOT NULL UNIQUE, user_type TEXT NOT NULL, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(token TEXT PRIMARY KEY, user_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS classes(id TEXT PRIMARY KEY, name TEXT NOT NULL, school_name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS teaching(user_id TEXT NOT NULL, class_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS children(id TEXT PRIMARY KEY, name TEXT NOT NULL, parent_id TEXT NOT NULL,
    class_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS messages(id INTEGER PRIMARY KEY AUTOINCREMENT, sender_id TEXT NOT NULL,
    sender_name TEXT NOT NULL, kind TEXT NOT NULL, class_ids TEXT NOT NULL, user_ids TEXT NOT NULL,
    content TEXT NOT NULL, picture_urls TEXT NOT NULL, voice_url TEXT NOT NULL, sent_at TEXT NOT NULL);
)sql";

// The gateway's tables first: every other host's seeded rows hang on its people and messages.
std::vector<SchoolTableSet> schoolStoreTableSets() {
    return {{"the school", {"accounts", "sessions", "classes", "teaching", "children", "messages"}, kSchoolSchema,
             seedSchool},
            schoolHomeworkTables(),
            schoolCatalogueTables(),
            schoolLibraryTables(),
            schoolBagTables(),
            schoolReportTables(),
            classFeedTables(),
            chatHistoryTables(),
            stackCircleTables(),
            schoolMessageExtraTables(),
            schoolKeptListTables()};
}

// Whole items are compared, so class "3" does not match a message sent to "31", as a text search
// would. An empty list on either side shares nothing.
bool schoolStoreListsShare(const std::vector<std::string>& wanted, const std::string& list) {
    for (const auto& item : schoolListItems(list)) {
        for (const auto& one : wanted) {
            if (one == item) {
                return true;
            }
        }
    }
    return false;
}

// Reads by position: the order must stay that of kSchoolAccountColumns and of the fields of
// SchoolAccount.
SchoolAccount schoolStoreAccountOf(const SqliteStatement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)};
}

SchoolMessage schoolStoreMessageOf(const SqliteStatement& row) {
    return {.id = row.integer(0),
            .senderId = row.text(1),
            .senderName = row.text(2),
            .kind = row.text(3),
            .classIds = row.text(4),
            .userIds = row.text(5),
            .content = row.text(6),
            .pictureUrls = row.text(7),
            .voiceUrl = row.text(8),
            .sentAt = row.text(9)};
}

std::string schoolStoreFirstText(const SqliteStatement& row) {
    return row.text(0);
}

SchoolClass schoolStoreClassOf(const SqliteStatement& row) {
    return {row.text(0), row.text(1), row.text(2)};
}

// The second value is the role that membersOf writes into its query as a literal, not a stored
// column.
ClassMember schoolStoreMemberOf(const SqliteStatement& row) {
    return {row.text(0), row.text(1), row.text(2)};
}

SchoolChild schoolStoreChildOf(const SqliteStatement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3)};
}

// The "yyyy-MM" that the sending times in the month "yyyyMM" begin with; nothing when the text names no
// month, which asks for every month.
std::optional<std::string> sentAtPrefixOf(std::string_view month) {
    // Only the shape is checked: "202613" passes, becomes "2026-13" and matches no message.
    if (month.size() != 6 || !std::ranges::all_of(month, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // "202403" becomes "2024-03", which "2024-03-05 08:00:00" begins with.
    return fmt::format("{}-{}", month.substr(0, 4), month.substr(4, 2));
}

constexpr std::string_view kSchoolAccountColumns = "account, password_digest, user_id, user_type, name";
// schoolStoreMessageOf reads these by position, so a column added or moved here has to be added or
// moved there too.
constexpr std::string_view kSchoolMessageColumns =
    "id, sender_id, sender_name, kind, class_ids, user_ids, content, picture_urls, voice_url, sent_at";

}  // namespace

std::unique_ptr<SchoolStore> SchoolStore::open(const std::filesystem::path& folder, bool reseed,
                                               std::string& error) {
    auto connection = SqliteConnection::open(folder / kFileName, error);
    if (!connection) {
        return nullptr;
    }
    auto store = std::make_unique<SchoolStore>(OpenKey{}, std::move(connection));
    // One transaction: a reseed that fails halfway leaves the old school as it was.
    std::string failure;
    // seedNewKeptLists runs on each open, reseed or not, but only after the tables were prepared.
    const bool prepared = store->transaction([&failure, reseed](SqliteConnection& school) {
        return prepareSchoolTables(school, schoolStoreTableSets(), reseed, failure) && seedNewKeptLists(school);
    });
    if (!prepared) {
        // Only prepareSchoolTables is given `failure`; if the savepoint or seedNewKeptLists fails
        // it stays empty, and SQLite's last error has to tell why.
        error = failure.empty() ? "cannot write the school: " + store->connection_->lastError() : failure;
        return nullptr;
    }
    return store;
}

// The chain runs the work only in an active savepoint and releases it only when the work returned
// true. The lock is declared first and so let go last, which means an unreleased savepoint is also
// ended under it. `work` should use the connection it is handed.
bool SchoolStore::transaction(const std::function<bool(SqliteConnection&)>& work) {
    std::lock_guard lock(mutex_);
    SqliteSavepoint savepoint(*connection_);
    return savepoint.active() && work(*connection_) && savepoint.release();
}

// No savepoint is opened here, so anything `read` wrote would not be undone on a failure.
void SchoolStore::reading(const std::function<void(SqliteConnection&)>& read) const {
    std::lock_guard lock(mutex_);
    read(*connection_);
}

std::optional<SchoolAccount> SchoolStore::accountNamed(const std::string& account) const {
    return firstOf(fmt::format("SELECT {} FROM accounts WHERE account = ?", kSchoolAccountColumns),
                   schoolStoreAccountOf, account);
}

std::optional<SchoolAccount> SchoolStore::accountOfUser(const std::string& userId) const {
    return firstOf(fmt::format("SELECT {} FROM accounts WHERE user_id = ?", kSchoolAccountColumns),
                   schoolStoreAccountOf, userId);
}

std::vector<SchoolAccount> SchoolStore::accounts() const {
    return rowsOf(fmt::format("SELECT {} FROM accounts ORDER BY user_id", kSchoolAccountColumns),
                  schoolStoreAccountOf);
}

std::optional<SchoolAccount> SchoolStore::registerParent(const std::string& account,
                                                         const std::string& passwordDigest) {
    // Set inside the transaction but returned only if that was released as well, since the release
    // can still fail after the insert.
    std::optional<SchoolAccount> registered;
    const bool stored = transaction([&](SqliteConnection& connection) {
        // The check, the choice of id and the insert share one transaction under the lock, so two
        // registrations cannot pick the same user id.
        bool numberTaken = false;
        // user_id is text, so the query casts it: compared as text, "999" would rank above "6005".
        // An empty table gives 0, and the first id is then 1.
        std::int64_t lastUserId = 0;
        if (!connection.query(
                "SELECT 1 FROM accounts WHERE account = ?",
                [&numberTaken](const SqliteStatement&) {
                    numberTaken = true;
                    // One row is enough to know. The result of query tells whether the statement
                    // ran, while numberTaken tells whether a row was found.
                    return false;
                },
                account) ||
            numberTaken ||
            !connection.query("SELECT COALESCE(MAX(CAST(user_id AS INTEGER)), 0) FROM accounts",
                              [&lastUserId](const SqliteStatement& row) {
                                  lastUserId = row.integer(0);
                                  return false;
                              })) {
            return false;
        }
        // In the freshly seeded school the highest id is 6005, so the first new parent becomes
        // "6006". Type "3" is that of the seeded parents, and the account doubles as the name
        // because no other was given.
        SchoolAccount made{account, passwordDigest, std::to_string(lastUserId + 1), "3", account};
        if (!connection.run("INSERT INTO accounts(account, password_digest, user_id, user_type, name) "
                            "VALUES(?, ?, ?, ?, ?)",
                            made.account, made.passwordDigest, made.userId, made.userType, made.name)) {
            return false;
        }
        registered = std::move(made);
        return true;
    });
    return stored ? registered : std::nullopt;
}

bool SchoolStore::setPassword(const std::string& account, const std::string& passwordDigest) {
    return transaction([&](SqliteConnection& connection) {
        // An UPDATE that matches no row still succeeds in SQLite, so the account is looked up
        // first and an unknown one returns false. `known` is read only after the query has run,
        // which the order of the && guarantees.
        bool known = false;
        return connection.query(
                   "SELECT 1 FROM accounts WHERE account = ?",
                   [&known](const SqliteStatement&) {
                       known = true;
                       return false;
                   },
                   account) &&
               known &&
               connection.run("UPDATE accounts SET password_digest = ? WHERE account = ?", passwordDigest,
                              account);
    });
}

std::optional<std::string> SchoolStore::startSession(const std::string& userId) {
    std::random_device entropy;
    // Four 32-bit draws of eight hex digits each make a token of 32 characters. Should it exist
    // already, the primary key refuses the insert and no session starts. Earlier sessions of the
    // user stay valid, as nothing removes them here.
    const std::string token = fmt::format("{:08x}{:08x}{:08x}{:08x}", entropy(), entropy(), entropy(), entropy());
    std::lock_guard lock(mutex_);
    if (!connection_->run("INSERT INTO sessions(token, user_id) VALUES(?, ?)", token, userId)) {
        return std::nullopt;
    }
    return token;
}

std::optional<std::string> SchoolStore::userOfToken(const std::string& token) const {
    return firstOf("SELECT user_id FROM sessions WHERE token = ?", schoolStoreFirstText, token);
}

std::vector<SchoolClass> SchoolStore::classesOf(const std::string& userId) const {
    // ?1 binds the one user id in both halves, and UNION drops repeats: user 5002 teaches class 32
    // and has a child in it, yet gets it once. The ids are text, so "100" would sort before "31".
    return rowsOf("SELECT id, name, school_name FROM classes WHERE id IN (SELECT class_id FROM teaching WHERE "
                  "user_id = ?1 UNION SELECT class_id FROM children WHERE parent_id = ?1) ORDER BY id",
                  schoolStoreClassOf, userId);
}

std::optional<SchoolClass> SchoolStore::classWithId(const std::string& classId) const {
    return firstOf("SELECT id, name, school_name FROM classes WHERE id = ?", schoolStoreClassOf, classId);
}

std::vector<ClassMember> SchoolStore::membersOf(const std::string& classId) const {
    // Role '2' marks teachers and '1' parents, and sorting by it downwards puts teachers first.
    // UNION ALL keeps someone who is both in two rows: seeded class 32 gives 5001 and 5002 as
    // teachers, then 5002, 6003 and 6004 as parents. IN lists a parent of two children in the
    // class only once.
    return rowsOf("SELECT user_id, '2', name FROM accounts WHERE user_id IN "
                  "(SELECT user_id FROM teaching WHERE class_id = ?1) "
                  "UNION ALL SELECT user_id, '1', name FROM accounts WHERE user_id IN "
                  "(SELECT parent_id FROM children WHERE class_id = ?1) ORDER BY 2 DESC, 1",
                  schoolStoreMemberOf, classId);
}

std::vector<SchoolChild> SchoolStore::childrenOf(const std::string& parentId) const {
    return rowsOf("SELECT id, name, parent_id, class_id FROM children WHERE parent_id = ? ORDER BY id",
                  schoolStoreChildOf, parentId);
}

std::optional<SchoolChild> SchoolStore::childNamed(const std::string& classId,
                                                   const std::string& name) const {
    // When two children of a class share a name, the one whose id sorts first is taken.
    return firstOf(
        "SELECT id, name, parent_id, class_id FROM children WHERE class_id = ? AND name = ? ORDER BY id",
        schoolStoreChildOf, classId, name);
}

// The id in `message` is ignored, as SQLite assigns one; sentAt is stored as the caller wrote it.
std::optional<std::int64_t> SchoolStore::addMessage(const SchoolMessage& message) {
    std::lock_guard lock(mutex_);
    SqliteSavepoint transaction(*connection_);
    if (!transaction.active() ||
        !connection_->run("INSERT INTO messages(sender_id, sender_name, kind, class_ids, user_ids, content, "
                          "picture_urls, voice_url, sent_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          message.senderId, message.senderName, message.kind, message.classIds, message.userIds,
                          message.content, message.pictureUrls, message.voiceUrl, message.sentAt)) {
        return std::nullopt;
    }
    // Read while the lock is still held, so no other insert through the store can come between and
    // change the answer.
    const auto id = schoolLastInsertedId(*connection_);
    if (!id || !transaction.release()) {
        return std::nullopt;
    }
    return id;
}

std::vector<SchoolMessage> SchoolStore::messagesFor(const std::string& userId,
                                                    const SchoolMessageQuery& query) const {
    const auto account = accountOfUser(userId);
    if (!account) {
        return {};
    }
    // Only type "1" counts as a teacher here. An account of type "0" is treated like a parent: it
    // sees what reached its children's classes or names it.
    const bool teacher = account->userType == "1";
    std::vector<std::string> reachedClasses;
    const auto children = childrenOf(userId);
    // True only if childId is one of the user's own children; then that child's class alone
    // counts. An empty or foreign id falls back to the classes of all the children. Two children
    // in one class put it in twice, which does no harm to the comparison.
    const bool oneChild = std::ranges::find(children, query.childId, &SchoolChild::id) != children.end();
    for (const auto& child : children) {
        if (!oneChild || child.id == query.childId) {
            reachedClasses.push_back(child.classId);
        }
    }
    const auto wantedKinds = schoolListItems(query.kinds);
    const auto sentAtPrefix = sentAtPrefixOf(query.month);
    std::vector<SchoolMessage> matching;
    // Rows come newest first and are filtered here because the list columns need splitting.
    for (auto& message :
         rowsOf(fmt::format("SELECT {} FROM messages ORDER BY id DESC", kSchoolMessageColumns), schoolStoreMessageOf)) {
        const bool ofKind = wantedKinds.empty() || schoolStoreListsShare(wantedKinds, message.kind);
        const bool named = schoolStoreListsShare({userId}, message.userIds);
        // `received` matters to teachers only: it switches from the messages they sent to those
        // naming them. For others a message counts if it went to a reached class or names the
        // user.
        const bool reached = teacher ? (query.received ? named : message.senderId == userId)
                                     : schoolStoreListsShare(reachedClasses, message.classIds) || named;
        const bool inMonth = !sentAtPrefix || message.sentAt.starts_with(*sentAtPrefix);
        if (ofKind && reached && inMonth) {
            matching.push_back(std::move(message));
        }
    }
    // The page is cut after filtering, so it counts matching messages only: page 2 of 10 holds the
    // 11th to 20th match, and a page past the end is empty.
    return schoolPageOf(std::move(matching), query.page, query.pageSize);
}

std::optional<SchoolMessage> SchoolStore::message(std::int64_t id) const {
    return firstOf(fmt::format("SELECT {} FROM messages WHERE id = ?", kSchoolMessageColumns), schoolStoreMessageOf,
                   id);
}

}  // namespace lumesca::localstack
