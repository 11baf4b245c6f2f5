// Accounts that logged in on this device, children of parent accounts, saved logins and login replies.

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "foundation/DatabaseStatements.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/StringReplace.h"

namespace lumesca {
namespace {

// The 17 columns are bound by position, so their order must match the arguments in
// saveUserChildrenInfo. Two names differ between table and record: cavatar takes childHeadImgUrl
// and kindRed takes kindred.
constexpr const char* kInsertChild =
    "INSERT INTO userChildrenInfoTable (childrenId, childrenName, parentId, childrenpPhone, ChildrenSchool, "
    "isActive, remoteId, className, cavatar, classId, kindRed, modifyDate, schoolName, sex, birthday, "
    "gradeid, "
    "gradename) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// queryUserChildrenInfo reads these columns by index, 0 for childrenId to 16 for gradename. A
// column added in the middle shifts each index after it.
constexpr const char* kChildrenOfParent =
    "SELECT childrenId, childrenName, parentId, childrenpPhone, ChildrenSchool, isActive, remoteId, "
    "className, "
    "cavatar, classId, kindRed, modifyDate, schoolName, sex, birthday, gradeid, gradename "
    "FROM userChildrenInfoTable WHERE parentId = ? ORDER BY rowid";
constexpr const char* kInsertLoginReply =
    "INSERT INTO userLoginReturnInfoTable (userId, userName, orgin, avatar, userType, token, replyName, "
    "creditScore, creditScoreEndtime, isSign, isChat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Saving a reply does not remove earlier ones, so where a user has several rows the one with the
// highest rowid is taken.
constexpr const char* kLastLoginReply =
    "SELECT userId, userName, orgin, avatar, userType, token, replyName, creditScore, creditScoreEndtime, "
    "isSign, "
    "isChat FROM userLoginReturnInfoTable WHERE userId = ? ORDER BY rowid DESC LIMIT 1";

// Columns a caller may change by name; the ids that key a row are not among them.
constexpr std::array<std::string_view, 15> kChangeableChildColumns = {
    "childrenName", "childrenpPhone", "ChildrenSchool", "isActive",   "remoteId",   "className",
    "cavatar",      "classId",        "kindRed",        "modifyDate", "schoolName", "sex",
    "birthday",     "gradeid",        "gradename"};
// These are table column names, not AutoLoginInfoDTO field names: the record's token is stored as
// userToken, so a caller passing "token" is refused.
constexpr std::array<std::string_view, 4> kChangeableAutoLoginColumns = {"userName", "password", "userToken",
                                                                         "isAutoLogin"};
constexpr std::array<std::string_view, 10> kChangeableLoginReplyColumns = {
    "userName",           "orgin",  "avatar", "userType", "token", "replyName", "creditScore",
    "creditScoreEndtime", "isSign", "isChat"};

// A column name cannot be bound as a parameter, so the modify methods format it into the statement
// text. This check is what limits that text to the listed names. The comparison is exact, case
// included: "childrenName" passes, "childrenname" is refused and logged.
template <std::size_t Count>
bool isChangeableColumn(const std::array<std::string_view, Count>& columns, std::string_view column) {
    if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
        return true;
    }
    LOG_DEBUG("数据库操作:{}失败!===={}", column, "not a column that may be changed");
    return false;
}

// A login reply's user name is stored with its single quotes written as "\singlequote".
constexpr std::string_view kStoredSingleQuote = "\\singlequote";

// The C++ literal holds a single backslash, so O'Neil is stored as O\singlequoteNeil. Each write
// of a reply's userName has to pass through here, because queryLoginUserReturnInfo turns the
// marker back into a quote.
std::string storedReplyUserName(std::string name) {
    StringReplace::replaceEverywhere(name, "'", kStoredSingleQuote);
    return name;
}

std::string replyUserNameOfStored(std::string name) {
    StringReplace::replaceEverywhere(name, kStoredSingleQuote, "'");
    return name;
}

}  // namespace

// Deletes the account's old row and inserts a new one, so an account that logs in again moves to
// the end of queryAllUser: with A and B stored, storing A again lists B, then A. The nested
// deleteUserWithName locks the same recursive mutex again on this thread, which is allowed.
bool SqliteDataManager::insertUserTB_withPassword_withUserId_withUserType(std::string_view account,
                                                                          std::string_view password,
                                                                          std::string_view userId,
                                                                          std::string_view userType) {
    // Without a head URL an empty text is stored, and the account is saved all the same.
    const std::string avatar = LoginUserUtil::headUrl().value_or(std::string());
    Transaction transaction(*this);
    // The chain stops at the first failure, so commit() is reached only after both writes
    // succeeded. If the insert fails, the destructor undoes the delete and the account keeps its
    // former row.
    return transaction.active() && deleteUserWithName(account) &&
           database::write(connection_,
                           "INSERT INTO userTable (userName, passWord, userId, userType, headUrl) "
                           "VALUES (?, ?, ?, ?, ?)",
                           account, password, userId, userType, avatar) &&
           transaction.commit();
}

// insertUserTB_withPassword_withUserId_withUserType calls this for accounts that may have no row
// yet and goes on only if it answers true, so deleting nothing has to count as success.
bool SqliteDataManager::deleteUserWithName(std::string_view account) {
    const std::lock_guard lock(lock_);
    return database::write(connection_, "DELETE FROM userTable WHERE userName = ?", account);
}

std::optional<nlohmann::json> SqliteDataManager::queryAllUser() {
    const std::lock_guard lock(lock_);
    auto accounts = nlohmann::json::array();
    const bool read = database::read(
        connection_, "SELECT userName, passWord, userId, userType, headUrl FROM userTable ORDER BY ID",
        [&accounts](const SqliteStatement& row) {
            accounts.push_back({{"userName", row.text(0)},
                                {"passWord", row.text(1)},
                                {"userId", row.text(2)},
                                {"userType", row.text(3)},
                                {"headUrl", row.text(4)}});
            // True asks for the next row; the lookups that want a single row return false instead.
            return true;
        });
    // Keeps a failed read apart from an empty table: the first gives nothing, the second an empty
    // JSON array.
    if (!read) {
        return std::nullopt;
    }
    return accounts;
}

bool SqliteDataManager::updateUserWithPassword_withName(std::string_view password, std::string_view account) {
    // A UserScope instead of the plain lock, because the statement also writes the logged-in
    // user's id. Inside a caller's Transaction it is the id already pinned there.
    const UserScope scope(*this);
    return database::write(connection_, "UPDATE userTable SET passWord = ?, userId = ? WHERE userName = ?",
                           password, scope.userId(), account);
}

// Does not consult the logged-in user, so the password of an account other than the current one
// can be changed while its userId stays as it was.
bool SqliteDataManager::replaceUserPassword(std::string_view account, std::string_view password) {
    const std::lock_guard lock(lock_);
    return database::write(connection_, "UPDATE userTable SET passWord = ? WHERE userName = ?", password,
                           account);
}

// A plain insert that does not look for an existing row of the child. A caller that wants to
// replace a parent's children calls deleteUserChildrenInfo first, inside one Transaction if both
// must succeed together.
bool SqliteDataManager::saveUserChildrenInfo(const LoginUserChildrenInfoDTO& child) {
    const std::lock_guard lock(lock_);
    return database::write(connection_, kInsertChild, child.childrenId, child.childrenName, child.parentId,
                           child.childrenpPhone, child.ChildrenSchool, child.isActive, child.remoteId,
                           child.className, child.childHeadImgUrl, child.classId, child.kindred,
                           child.modifyDate, child.schoolName, child.sex, child.birthday, child.gradeid,
                           child.gradename);
}

std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>> SqliteDataManager::queryUserChildrenInfo(
    std::string_view parentId) {
    const std::lock_guard lock(lock_);
    std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>> children;
    // The result of the read is not passed on, so a database that is not open looks to the caller
    // like a parent without children.
    database::read(
        connection_, kChildrenOfParent,
        [&children](const SqliteStatement& row) {
            // A new record for each row, since the vector shares ownership of it and a reused one
            // would make all entries show the last child.
            auto child = std::make_shared<LoginUserChildrenInfoDTO>();
            child->childrenId = row.text(0);
            child->childrenName = row.text(1);
            child->parentId = row.text(2);
            child->childrenpPhone = row.text(3);
            child->ChildrenSchool = row.text(4);
            child->isActive = row.text(5);
            child->remoteId = row.text(6);
            child->className = row.text(7);
            child->childHeadImgUrl = row.text(8);
            child->classId = row.text(9);
            child->kindred = row.text(10);
            child->modifyDate = row.text(11);
            child->schoolName = row.text(12);
            child->sex = row.text(13);
            child->birthday = row.text(14);
            child->gradeid = row.text(15);
            child->gradename = row.text(16);
            children.push_back(std::move(child));
            return true;
        },
        parentId);
    return children;
}

bool SqliteDataManager::modifyUserChildrenInfo_ParentId_lineNameStr_lineValueStr(std::string_view childId,
                                                                                 std::string_view parentId,
                                                                                 std::string_view column,
                                                                                 std::string_view value) {
    // Checked before the lock is taken and before the name reaches the statement text; a refused
    // column leaves the database untouched.
    if (!isChangeableColumn(kChangeableChildColumns, column)) {
        return false;
    }
    const std::lock_guard lock(lock_);
    // For column "sex" the text becomes "UPDATE userChildrenInfoTable SET sex = ? WHERE parentId =
    // ? AND childrenId = ?". The values are bound in that order, parent before child, the reverse
    // of the method's parameters.
    return database::write(
        connection_,
        fmt::format("UPDATE userChildrenInfoTable SET {} = ? WHERE parentId = ? AND childrenId = ?", column),
        value, parentId, childId);
}

bool SqliteDataManager::deleteUserChildrenInfo(std::string_view parentId) {
    const std::lock_guard lock(lock_);
    return database::write(connection_, "DELETE FROM userChildrenInfoTable WHERE parentId = ?", parentId);
}

// Empties userTable only. Children, saved logins and login replies are in tables of their own and
// have their own delete methods, each taking an id.
bool SqliteDataManager::deleteAllUser() {
    const std::lock_guard lock(lock_);
    return database::write(connection_, "DELETE FROM userTable");
}

// Here the user id finds the row and the name is what changes, the other way round from the
// password updates, which find it by name.
bool SqliteDataManager::updateUserWithName_withUserId(std::string_view account, std::string_view userId) {
    const std::lock_guard lock(lock_);
    return database::write(connection_, "UPDATE userTable SET userName = ? WHERE userId = ?", account,
                           userId);
}

// Adds a row without removing earlier ones; queryUserAutoLoginInfo then picks the user's row with
// the highest rowid.
bool SqliteDataManager::saveUserAutoLoginInfo(const AutoLoginInfoDTO& info) {
    const std::lock_guard lock(lock_);
    return database::write(
        connection_,
        "INSERT INTO userAutoLoginInfoTable (userName, password, userToken, isAutoLogin, userId) "
        "VALUES (?, ?, ?, ?, ?)",
        info.userName, info.password, info.token, info.isAutoLogin, info.userId);
}

std::shared_ptr<AutoLoginInfoDTO> SqliteDataManager::queryUserAutoLoginInfo(std::string_view userId) {
    const std::lock_guard lock(lock_);
    // Made before the read, so the caller gets a record even when no row is found or the read
    // fails. The pointer therefore does not tell whether a login was saved; the fields do.
    auto info = std::make_shared<AutoLoginInfoDTO>();
    database::read(
        connection_,
        "SELECT userName, password, userToken, isAutoLogin, userId FROM userAutoLoginInfoTable WHERE userId "
        "= ? "
        "ORDER BY rowid DESC LIMIT 1",
        [&info](const SqliteStatement& row) {
            info->userName = row.text(0);
            info->password = row.text(1);
            info->token = row.text(2);
            info->isAutoLogin = row.text(3);
            info->userId = row.text(4);
            return false;
        },
        userId);
    return info;
}

bool SqliteDataManager::modifyUserAutoLoginInfo_lineNameStr_lineValueStr(std::string_view userId,
                                                                         std::string_view column,
                                                                         std::string_view value) {
    if (!isChangeableColumn(kChangeableAutoLoginColumns, column)) {
        return false;
    }
    const std::lock_guard lock(lock_);
    // The condition is the user id alone, so all saved logins of the user are changed, not just
    // the last one that the query returns.
    return database::write(connection_,
                           fmt::format("UPDATE userAutoLoginInfoTable SET {} = ? WHERE userId = ?", column),
                           value, userId);
}

bool SqliteDataManager::deleteUserAutoLoginInfo(std::string_view userId) {
    const std::lock_guard lock(lock_);
    return database::write(connection_, "DELETE FROM userAutoLoginInfoTable WHERE userId = ?", userId);
}

bool SqliteDataManager::saveLoginUserReturnInfo(const LoginReturnInfoDTO& info) {
    const std::lock_guard lock(lock_);
    // Only the user name is converted before storing. The other fields are bound as they are,
    // quotes included, and are read back without conversion.
    return database::write(connection_, kInsertLoginReply, info.userId, storedReplyUserName(info.userName),
                           info.orgin, info.avatar, info.userType, info.token, info.replyName,
                           info.creditScore, info.creditScoreEndtime, info.isSign, info.isChat);
}

std::shared_ptr<LoginReturnInfoDTO> SqliteDataManager::queryLoginUserReturnInfo(std::string_view userId) {
    const std::lock_guard lock(lock_);
    auto info = std::make_shared<LoginReturnInfoDTO>();
    database::read(
        connection_, kLastLoginReply,
        [&info](const SqliteStatement& row) {
            info->userId = row.text(0);
            // Undoes the conversion made when the name was stored, so callers see the plain quote
            // and not the marker.
            info->userName = replyUserNameOfStored(row.text(1));
            info->orgin = row.text(2);
            info->avatar = row.text(3);
            info->userType = row.text(4);
            info->token = row.text(5);
            info->replyName = row.text(6);
            info->creditScore = row.text(7);
            info->creditScoreEndtime = row.text(8);
            info->isSign = row.text(9);
            info->isChat = row.text(10);
            return false;
        },
        userId);
    return info;
}

bool SqliteDataManager::modifyLoginUserReturnInfo_lineNameStr_lineValueStr(std::string_view userId,
                                                                           std::string_view column,
                                                                           std::string_view value) {
    if (!isChangeableColumn(kChangeableLoginReplyColumns, column)) {
        return false;
    }
    // The same conversion as in saveLoginUserReturnInfo, needed for userName alone: O'Neil is
    // stored with the marker there, while a replyName with a quote is stored unchanged. Without it
    // one column would hold names in two forms.
    const std::string stored =
        column == "userName" ? storedReplyUserName(std::string(value)) : std::string(value);
    const std::lock_guard lock(lock_);
    return database::write(connection_,
                           fmt::format("UPDATE userLoginReturnInfoTable SET {} = ? WHERE userId = ?", column),
                           stored, userId);
}

// Removes all of the user's stored replies, not just the last; queryLoginUserReturnInfo then gives
// a record that no row has filled.
bool SqliteDataManager::deleteLoginuserreturnInfo(std::string_view userId) {
    const std::lock_guard lock(lock_);
    return database::write(connection_, "DELETE FROM userLoginReturnInfoTable WHERE userId = ?", userId);
}

}  // namespace lumesca
