// Home-grid functions, apps added from the app centre, watched videos, unfinished answers and drafts.

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "foundation/DatabaseStatements.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/StringReplace.h"
#include "platform/os/BoundedJson.h"

namespace lumesca {
namespace {

// One row that addDefaultFun writes into selectedAppTable for a user. isAdd decides whether the
// function shows up at once in queryAllAddedApps or only in the longer list of queryAllApps.
struct DefaultFunction {
    const char* functionId;
    const char* name;
    bool isAdd;
};

// The order counts: the rows are inserted one by one and read back by rowid, so this is also the
// order in which they are listed. A new user gets seven rows, and queryAllAddedApps returns the
// first four. A change here does not reach users who already have rows, because addDefaultFun
// leaves them as they are.
constexpr std::array<DefaultFunction, 7> kDefaultFunctions = {{
    {"1", "我的日志", true},
    {"2", "我的相册", true},
    {"3", "我的微博", true},
    {"4", "我的求助", true},
    {"5", "通知公告", false},
    {"6", "通讯录", false},
    {"7", "我的回答", false},
}};

// The columns of an app-centre entry, in the table's order; the owner's userId follows them.
constexpr std::array<std::string_view, 24> kAppColumns = {
    "appAuth",     "appCapture",  "appLauncher", "appOpenFlag", "appPath",       "appType",
    "appVersion",  "app_sort",    "appdesc",     "applogo",     "client_secret", "clientid",
    "create_time", "create_user", "del_mark",    "id",          "is_online",     "link",
    "name",        "sdepict",     "sort_no",     "usercount",   "viewrole",      "starttype"};

// Each name is both a column in the SQL text and a key of the draft's dictionary, for saving and
// for reading. The spelling therefore has to match the table and the callers, "aduioPath"
// included.
constexpr std::array<std::string_view, 7> kNoticeDraftColumns = {
    "groupIds", "groupNames", "content", "picPaths", "aduioPath", "aduioDuration", "saveTime"};
// The notice columns plus the subject. Values are bound and read by position in this array, so
// reordering it stays consistent, while renaming an entry changes both the SQL and the keys.
constexpr std::array<std::string_view, 9> kHomeworkDraftColumns = {
    "groupIds", "groupNames", "subjectid",     "subjectname", "content",
    "picPaths", "aduioPath",  "aduioDuration", "saveTime"};

// Gives for example "groupIds, groupNames, content". The names enter the SQL text as they are, so
// only constants of this code belong here; values go through bound parameters.
template <std::size_t Count>
std::string joinedColumns(const std::array<std::string_view, Count>& columns) {
    return fmt::format("{}", fmt::join(columns, ", "));
}

// placeholders<3>() gives "?, ?, ?": the first mark has no comma before it, and a count of zero
// gives an empty string.
template <std::size_t Count>
std::string placeholders() {
    std::string marks;
    for (std::size_t index = 0; index < Count; ++index) {
        marks += index == 0 ? "?" : ", ?";
    }
    return marks;
}

// An insert of the listed columns and the per-user column, all bound.
template <std::size_t Count>
std::string insertOfColumns(std::string_view table, const std::array<std::string_view, Count>& columns,
                            std::string_view userColumn) {
    // One mark more than there are columns, for the user column at the end: the seven notice
    // columns give eight marks. writeEntries relies on that place when it binds the user id last.
    return fmt::format("INSERT INTO {} ({}, {}) VALUES ({})", table, joinedColumns(columns), userColumn,
                       placeholders<Count + 1>());
}

// Runs a statement whose values are the dictionary's entries under the columns, then the user id.
template <std::size_t Count>
bool writeEntries(SqliteConnection* connection, const std::string& sql,
                  const std::array<std::string_view, Count>& columns, const nlohmann::json& entries,
                  std::string_view userId) {
    // Checked before prepare() is called through the pointer. The log gets a fixed text here
    // because without a connection there is no lastError() to ask.
    if (connection == nullptr) {
        LOG_DEBUG("数据库操作:{}失败!===={}", sql, "the database is not open");
        return false;
    }
    // Declared before the statement and so destroyed after it: the texts stay alive for as long as
    // the statement may refer to them.
    std::array<std::string, Count> values;
    for (std::size_t index = 0; index < Count; ++index) {
        values[index] = stringForKey(entries, columns[index]);
    }
    SqliteStatement statement = connection->prepare(sql);
    // Starts as whether the statement was prepared. The first failed binding ends the loop, and
    // the short-circuit below then skips the user id and the run, so an incomplete row is not
    // written.
    bool bound = static_cast<bool>(statement);
    for (std::size_t index = 0; bound && index < Count; ++index) {
        // SQL parameters count from 1 and the array from 0: entry 0 goes to parameter 1, and for
        // the seven notice columns the user id goes to parameter 8.
        bound = statement.bindText(static_cast<int>(index) + 1, values[index]);
    }
    if (!bound || !statement.bindText(static_cast<int>(Count) + 1, userId) || !statement.run()) {
        LOG_DEBUG("数据库操作:{}失败!===={}", sql, connection->lastError());
        return false;
    }
    return true;
}

// Reads rows into dictionaries keyed by the given column names, in the order the query selects them.
template <std::size_t Count>
database::RowReader appendEntries(nlohmann::json& into, const std::array<std::string_view, Count>& names) {
    // The reader holds references to the target and to the names, so both have to live until the
    // read is over.
    return [&into, &names](const SqliteStatement& row) {
        nlohmann::json entry = nlohmann::json::object();
        for (std::size_t index = 0; index < Count; ++index) {
            // Result columns count from 0, like the names, so a query has to select its columns in
            // the order of the names. Values are taken as text: isAdd arrives as "1" or "0", not
            // as a boolean.
            entry[std::string(names[index])] = row.text(static_cast<int>(index));
        }
        into.push_back(std::move(entry));
        // Asks for the next row; a reader that wants a single row returns false instead.
        return true;
    };
}

// The columns followed by the per-user column.
template <std::size_t Count>
constexpr std::array<std::string_view, Count + 1> withUserColumn(
    const std::array<std::string_view, Count>& columns, std::string_view userColumn) {
    // For the 24 app columns this makes 25 names with the user column at index 24, the place where
    // the queries select it.
    std::array<std::string_view, Count + 1> all{};
    std::copy(columns.begin(), columns.end(), all.begin());
    all.back() = userColumn;
    return all;
}

// Has to follow the select order "funId, name, isAdd" of queryAllAddedApps and queryAllApps.
constexpr std::array<std::string_view, 3> kFunctionKeys = {"funId", "name", "isAdd"};
// Has to follow the select order of queryAllVideoHistory.
constexpr std::array<std::string_view, 4> kVideoKeys = {"videoId", "cover", "videoTitle", "playTime"};
// Matches allInsertedApp, which selects userId after the app columns.
constexpr auto kAppKeys = withUserColumn(kAppColumns, "userId");

// The user's draft with the "isSaveMsg" mark, or nothing when there is none.
template <std::size_t Count>
std::optional<nlohmann::json> draftOfUser(SqliteConnection* connection, std::string_view table,
                                          const std::array<std::string_view, Count>& columns,
                                          std::string_view userId) {
    // A named local, because the reader made by appendEntries refers to it while the rows are
    // read.
    const auto keys = withUserColumn(columns, "loginUserId");
    auto rows = nlohmann::json::array();
    // The result of the read is not looked at: when no row arrives, for whatever reason, the
    // caller gets nothing. The descending rowid picks the newest draft should there be several.
    database::read(
        connection,
        fmt::format("SELECT {}, loginUserId FROM {} WHERE loginUserId = ? ORDER BY rowid DESC LIMIT 1",
                    joinedColumns(columns), table),
        appendEntries(rows, keys), userId);
    if (rows.empty()) {
        return std::nullopt;
    }
    nlohmann::json draft = std::move(rows.front());
    // Neither this mark nor loginUserId is among the listed columns, so a draft handed back to be
    // saved again has both ignored: writeEntries takes only the listed keys and binds the current
    // user itself.
    draft["isSaveMsg"] = "1";
    return draft;
}

}  // namespace

// Stores the flag as the text '1' or '0', which is what the queries on isAdd compare with. It does
// not look for a row with the same funId first. When nobody is logged in the && stops before the
// database is touched, as in the other one-statement methods here.
bool SqliteDataManager::insertApp_name_isAdd(std::string_view functionId, std::string_view name, bool isAdd) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "INSERT INTO selectedAppTable (funId, name, isAdd, userId) VALUES (?, ?, ?, ?)",
                           functionId, name, isAdd ? "1" : "0", scope.userId());
}

// Any row counts, also one with isAdd '0', so a user who has functions but none on the grid is not
// given the defaults again. Once the last row is deleted, the answer is false and addDefaultFun
// fills the table anew.
bool SqliteDataManager::isInsertedFun() {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::exists(connection_, "SELECT 1 FROM selectedAppTable WHERE userId = ? LIMIT 1",
                            scope.userId());
}

// Gives a user without functions the default ones. The check and the seven inserts share one
// transaction, and commit() is reached only when every insert worked.
bool SqliteDataManager::addDefaultFun() {
    // The methods called below open a UserScope of their own while this transaction still holds
    // one, so scopes have to be able to nest.
    Transaction transaction(*this);
    if (!transaction.scope().isLoggedIn() || !transaction.active()) {
        return false;
    }
    // Having functions already is a success, and returning without commit() loses nothing because
    // nothing was written.
    if (isInsertedFun()) {
        return true;
    }
    for (const auto& function : kDefaultFunctions) {
        if (!insertApp_name_isAdd(function.functionId, function.name, function.isAdd)) {
            return false;
        }
    }
    return transaction.commit();
}

// The functions on the grid, in the order they were inserted; an empty array when nobody is logged
// in.
nlohmann::json SqliteDataManager::queryAllAddedApps() {
    const UserScope scope(*this);
    auto functions = nlohmann::json::array();
    if (scope.isLoggedIn()) {
        database::read(
            connection_,
            "SELECT funId, name, isAdd FROM selectedAppTable WHERE userId = ? AND isAdd = '1' ORDER BY rowid",
            appendEntries(functions, kFunctionKeys), scope.userId());
    }
    return functions;
}

// Also lists the functions with isAdd '0', so callers have to look at isAdd to tell the two kinds
// apart.
nlohmann::json SqliteDataManager::queryAllApps() {
    const UserScope scope(*this);
    auto functions = nlohmann::json::array();
    if (scope.isLoggedIn()) {
        database::read(connection_,
                       "SELECT funId, name, isAdd FROM selectedAppTable WHERE userId = ? ORDER BY rowid",
                       appendEntries(functions, kFunctionKeys), scope.userId());
    }
    return functions;
}

// Only switches a row that exists; an unknown id changes nothing. The rowid stays the same, so for
// a user with the default rows function "5" appears right after "4" and not at the end of later
// additions.
bool SqliteDataManager::addAnApp(std::string_view functionId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "UPDATE selectedAppTable SET isAdd = '1' WHERE funId = ? AND userId = ?",
                           functionId, scope.userId());
}

// Goes by name where addAnApp goes by id, and removes the row instead of setting isAdd to '0'. The
// function therefore leaves queryAllApps too, and only insertApp_name_isAdd can bring it back.
bool SqliteDataManager::deleteAnApp(std::string_view name) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "DELETE FROM selectedAppTable WHERE name = ? AND userId = ?", name,
                           scope.userId());
}

// The same text is bound twice, so "1" and "我的日志" both find the first default function, provided
// it is on the grid. The brackets around the OR keep the user and isAdd conditions in force for
// both comparisons.
bool SqliteDataManager::isSaveInDBWith(std::string_view nameOrFunctionId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::exists(connection_,
                            "SELECT 1 FROM selectedAppTable WHERE isAdd = '1' AND userId = ? "
                            "AND (name = ? OR funId = ?) LIMIT 1",
                            scope.userId(), nameOrFunctionId, nameOrFunctionId);
}

// Adds the app for the current user without looking for an earlier row; isInserted answers that
// question.
bool SqliteDataManager::insertApp(const nlohmann::json& app) {
    // Built on the first call and kept, since the table and its columns do not change while the
    // program runs.
    static const std::string insert = insertOfColumns("myAppTable", kAppColumns, "userId");
    const UserScope scope(*this);
    return scope.isLoggedIn() && writeEntries(connection_, insert, kAppColumns, app, scope.userId());
}

// Matches the "id" column, not "clientid", and leaves other users' rows for the same app alone.
bool SqliteDataManager::deleteApp(std::string_view appId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "DELETE FROM myAppTable WHERE id = ? AND userId = ?", appId,
                           scope.userId());
}

bool SqliteDataManager::isInserted(std::string_view appId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::exists(connection_, "SELECT 1 FROM myAppTable WHERE id = ? AND userId = ? LIMIT 1",
                            appId, scope.userId());
}

// Only "link" and "id" are taken from the dictionary; the app's other stored columns keep their
// values.
bool SqliteDataManager::updateAppLink(const nlohmann::json& app) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "UPDATE myAppTable SET link = ? WHERE id = ? AND userId = ?",
                           stringForKey(app, "link"), stringForKey(app, "id"), scope.userId());
}

// Each entry has the 24 app columns and userId, all as text, with the earliest added app first.
nlohmann::json SqliteDataManager::allInsertedApp() {
    static const std::string query = fmt::format(
        "SELECT {}, userId FROM myAppTable WHERE userId = ? ORDER BY rowid", joinedColumns(kAppColumns));
    const UserScope scope(*this);
    auto apps = nlohmann::json::array();
    if (scope.isLoggedIn()) {
        database::read(connection_, query, appendEntries(apps, kAppKeys), scope.userId());
    }
    return apps;
}

// Records that a video was watched. The earlier row is deleted first, so a video is listed once
// for each user, and watching it again moves it to the end of queryAllVideoHistory with its new
// playTime.
bool SqliteDataManager::insertPlayHistory_WithCover_WithTitle_WithTime(std::string_view videoId,
                                                                       std::string_view cover,
                                                                       std::string_view title,
                                                                       std::string_view playTime) {
    std::string shownTitle(title);
    // Works on a copy, as the title is only a view. "It's time" is stored as "Its time"; the other
    // values are stored as given.
    StringReplace::replaceEverywhere(shownTitle, "'", "");
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    return scope.isLoggedIn() && transaction.active() && deleteVideoHistoryWith(videoId) &&
           database::write(connection_,
                           "INSERT INTO videoPlayHistoryTable (videoId, cover, videoTitle, playTime, userId) "
                           "VALUES (?, ?, ?, ?, ?)",
                           videoId, cover, shownTitle, playTime, scope.userId()) &&
           transaction.commit();
}

bool SqliteDataManager::deleteVideoHistoryWith(std::string_view videoId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "DELETE FROM videoPlayHistoryTable WHERE videoId = ? AND userId = ?",
                           videoId, scope.userId());
}

// Ordered by rowid, so the video watched last comes last.
nlohmann::json SqliteDataManager::queryAllVideoHistory() {
    const UserScope scope(*this);
    auto videos = nlohmann::json::array();
    if (scope.isLoggedIn()) {
        database::read(
            connection_,
            "SELECT videoId, cover, videoTitle, playTime FROM videoPlayHistoryTable WHERE userId = ? "
            "ORDER BY rowid",
            appendEntries(videos, kVideoKeys), scope.userId());
    }
    return videos;
}

// Keeps one unfinished answer for a question and user: deleteRecordWith goes by the question
// alone, so an answer saved for another student of the same user is replaced as well. The deletion
// and the insert are committed together.
bool SqliteDataManager::saveUnCompletedHomework_WithStudentId_WithQuestionId(std::string_view content,
                                                                             std::string_view studentId,
                                                                             std::string_view questionId) {
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    return scope.isLoggedIn() && transaction.active() && deleteRecordWith(questionId) &&
           database::write(connection_,
                           "INSERT INTO unCompletedHomeworkTable (questionId, studentId, content, userId) "
                           "VALUES (?, ?, ?, ?)",
                           questionId, studentId, content, scope.userId()) &&
           transaction.commit();
}

// Gives nothing when nobody is logged in or no row fits. The student has to match here, although
// the deletion does not ask for it.
std::optional<nlohmann::json> SqliteDataManager::unCompletedHomeworkWith_WithStudentId(
    std::string_view questionId, std::string_view studentId) {
    const UserScope scope(*this);
    std::optional<nlohmann::json> answer;
    if (!scope.isLoggedIn()) {
        return answer;
    }
    database::read(
        connection_,
        "SELECT content FROM unCompletedHomeworkTable WHERE questionId = ? AND studentId = ? AND userId = ? "
        "ORDER BY rowid LIMIT 1",
        [&answer](const SqliteStatement& row) {
            // The answer is saved as plain text and becomes JSON only here, so what is passed as
            // content when saving has to be JSON text.
            answer = os::parseBoundedJson(row.text(0));
            // One row is enough, so the reading ends here.
            return false;
        },
        questionId, studentId, scope.userId());
    return answer;
}

bool SqliteDataManager::deleteRecordWith(std::string_view questionId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "DELETE FROM unCompletedHomeworkTable WHERE questionId = ? AND userId = ?",
                           questionId, scope.userId());
}

// A user has one notice draft at a time: the old one is deleted and the new one inserted before
// commit(), and a failed step returns before it.
bool SqliteDataManager::saveUnsendNotice(const nlohmann::json& draft) {
    static const std::string insert =
        insertOfColumns("homeAndSchoolNoticeUnSendTable", kNoticeDraftColumns, "loginUserId");
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    return scope.isLoggedIn() && transaction.active() && deleteNotice() &&
           writeEntries(connection_, insert, kNoticeDraftColumns, draft, scope.userId()) &&
           transaction.commit();
}

bool SqliteDataManager::deleteNotice() {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "DELETE FROM homeAndSchoolNoticeUnSendTable WHERE loginUserId = ?",
                           scope.userId());
}

// The saved draft with its columns as text, or nothing when logged out or when no draft is stored.
std::optional<nlohmann::json> SqliteDataManager::queryUnSendNoticeInfo() {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return std::nullopt;
    }
    return draftOfUser(connection_, "homeAndSchoolNoticeUnSendTable", kNoticeDraftColumns, scope.userId());
}

// The homework counterpart of saveUnsendNotice, with its own table and the two subject columns.
// The drafts do not affect each other, so a user can have one of each.
bool SqliteDataManager::saveUnsendHomework(const nlohmann::json& draft) {
    static const std::string insert =
        insertOfColumns("homeAndSchoolHomeworkUnSendTable", kHomeworkDraftColumns, "loginUserId");
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    return scope.isLoggedIn() && transaction.active() && deleteHomework() &&
           writeEntries(connection_, insert, kHomeworkDraftColumns, draft, scope.userId()) &&
           transaction.commit();
}

bool SqliteDataManager::deleteHomework() {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "DELETE FROM homeAndSchoolHomeworkUnSendTable WHERE loginUserId = ?",
                           scope.userId());
}

// Reads with the same column list that saveUnsendHomework writes, so a saved draft comes back
// under the same keys.
std::optional<nlohmann::json> SqliteDataManager::queryUnSendHomeworkInfo() {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return std::nullopt;
    }
    return draftOfUser(connection_, "homeAndSchoolHomeworkUnSendTable", kHomeworkDraftColumns,
                       scope.userId());
}

}  // namespace lumesca
