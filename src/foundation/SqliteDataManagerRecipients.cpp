// Last recipients per send kind, use counts of actions and the newest seen item per kind and class.

#include <string>

#include "foundation/DatabaseStatements.h"
#include "foundation/SqliteDataManager.h"

namespace lumesca {
namespace {

// Keeps three small per-user records: who was last addressed for each send kind, how often an
// action was used, and which item was last seen per type and class. Send records are added as new
// rows and the latest is read back, while the other two tables hold one row per key and are
// updated in place by upserts. Writes return false without a login, and reads then return an empty
// result.
constexpr const char* kInsertSendInfo =
    "INSERT INTO homeAndSchoolSendInfoTable (userIds, userNames, classroomIds, classroomNames, groupTypeIds, "
    "userGroupTypes, groupTypes, sendType, subjectiveName, subjectiveId, userId) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Saving adds a row and does not replace one, so the highest rowid marks the latest choice for a
// send kind. The columns are decoded by position in queryHomeAndSchoolSendInfo.
constexpr const char* kLastSendInfo =
    "SELECT userIds, userNames, classroomIds, classroomNames, groupTypeIds, userGroupTypes, groupTypes, "
    "sendType, "
    "subjectiveName, subjectiveId FROM homeAndSchoolSendInfoTable WHERE userId = ? AND sendType = ? "
    "ORDER BY rowid DESC LIMIT 1";

// Expects the columns in the order type, id, classid, which differs from the insert in
// updateNewMsg, where classid comes before id. Both queries that use this reader must keep that
// order.
NewMsgModel seenItemOfRow(const SqliteStatement& row) {
    NewMsgModel model;
    model.strType = row.text(0);
    model.strId = row.text(1);
    model.strClassId = row.text(2);
    return model;
}

}  // namespace

// The user id is the last column of kInsertSendInfo and comes from the scope, so the arguments
// before it follow the columns one by one.
bool SqliteDataManager::saveHomeAndSchoolSendInfo(const HomeAndSchoolSendInfoDTO& info) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, kInsertSendInfo, info.userIds, info.userNames, info.classroomIds,
                           info.classroomNames, info.groupTypeIds, info.userGroupTypes, info.groupTypes,
                           info.sendType, info.subjectiveName, info.subjectiveId, scope.userId());
}

// The pointer is never null: without a login or a saved record the caller gets a freshly made
// object. Code that needs to know whether something was saved has to look at the fields.
std::shared_ptr<HomeAndSchoolSendInfoDTO> SqliteDataManager::queryHomeAndSchoolSendInfo(
    std::string_view sendType) {
    const UserScope scope(*this);
    auto info = std::make_shared<HomeAndSchoolSendInfoDTO>();
    if (!scope.isLoggedIn()) {
        return info;
    }
    database::read(
        connection_, kLastSendInfo,
        [&info](const SqliteStatement& row) {
            info->userIds = row.text(0);
            info->userNames = row.text(1);
            info->classroomIds = row.text(2);
            info->classroomNames = row.text(3);
            info->groupTypeIds = row.text(4);
            info->userGroupTypes = row.text(5);
            info->groupTypes = row.text(6);
            info->sendType = row.text(7);
            info->subjectiveName = row.text(8);
            info->subjectiveId = row.text(9);
            return false;
        },
        scope.userId(), sendType);
    return info;
}

// Removes the whole history of the send kind and not just its latest row; otherwise the next query
// would bring back an older choice.
bool SqliteDataManager::deleteHomeAndSchoolSendInfoTable(std::string_view sendType) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "DELETE FROM homeAndSchoolSendInfoTable WHERE userId = ? AND sendType = ?",
                           scope.userId(), sendType);
}

// The first use inserts a row with 1, and later uses add to it, so three calls leave 3. ON
// CONFLICT needs a unique index on exactly these two columns, or SQLite rejects the statement. The
// spelling userOpeations has to match the table.
bool SqliteDataManager::updateUserOperation(std::string_view operation) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(
               connection_,
               "INSERT INTO userOperationsTable (loginUserId, userOpeations, number) VALUES (?, ?, 1) "
               "ON CONFLICT (loginUserId, userOpeations) DO UPDATE SET number = number + 1",
               scope.userId(), operation);
}

// Keeps one row per user, type and class; excluded.id is the id just offered. Ids are not
// compared, so the last write wins: storing 9 and then 5 leaves 5. The row keeps its rowid, so an
// update does not move it in getNewMsgAll.
bool SqliteDataManager::updateNewMsg(const NewMsgModel& model) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "INSERT INTO userNewMsgTable (loginUserId, type, classid, id) VALUES (?, ?, ?, ?) "
                           "ON CONFLICT (loginUserId, type, classid) DO UPDATE SET id = excluded.id",
                           scope.userId(), model.strType, model.strClassId, model.strId);
}

// Returns nullopt when nothing was recorded for this type and class, and also when nobody is
// logged in.
std::optional<NewMsgModel> SqliteDataManager::getNewMsg_ClassId(std::string_view type,
                                                                std::string_view classId) {
    const UserScope scope(*this);
    std::optional<NewMsgModel> seen;
    if (scope.isLoggedIn()) {
        database::read(
            connection_,
            "SELECT type, id, classid FROM userNewMsgTable WHERE loginUserId = ? AND type = ? AND classid = "
            "? "
            "ORDER BY rowid LIMIT 1",
            [&seen](const SqliteStatement& row) {
                seen = seenItemOfRow(row);
                return false;
            },
            scope.userId(), type, classId);
    }
    return seen;
}

// The order is by rowid, so items stand in the order in which their type and class were first
// recorded, not last updated.
std::vector<NewMsgModel> SqliteDataManager::getNewMsgAll() {
    const UserScope scope(*this);
    std::vector<NewMsgModel> seen;
    if (scope.isLoggedIn()) {
        database::read(
            connection_, "SELECT type, id, classid FROM userNewMsgTable WHERE loginUserId = ? ORDER BY rowid",
            [&seen](const SqliteStatement& row) {
                seen.push_back(seenItemOfRow(row));
                return true;
            },
            scope.userId());
    }
    return seen;
}

// Builds an array of objects with one key each, for example [{"open":3},{"chat":1}]. The array
// keeps the rowid order, whereas a single nlohmann::json object would sort its keys.
nlohmann::json SqliteDataManager::selectAllOperation() {
    const UserScope scope(*this);
    auto counts = nlohmann::json::array();
    if (scope.isLoggedIn()) {
        database::read(
            connection_,
            "SELECT userOpeations, number FROM userOperationsTable WHERE loginUserId = ? ORDER BY rowid",
            [&counts](const SqliteStatement& row) {
                // The inner braces form the pair of name and count, and the outer ones make it an
                // object; with one pair of braces fewer the entry would become a plain array.
                counts.push_back({{row.text(0), row.integer(1)}});
                return true;
            },
            scope.userId());
    }
    return counts;
}

// Deletes the rows and does not set them to zero, so cleared actions vanish from
// selectAllOperation and the next use starts again at 1.
bool SqliteDataManager::clearUserOperations() {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "DELETE FROM userOperationsTable WHERE loginUserId = ?",
                           scope.userId());
}

}  // namespace lumesca
