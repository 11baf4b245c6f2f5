// Classes and groups, their members, recent contacts and receive settings.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DatabaseStatements.h"
#include "foundation/SqliteDataManager.h"

namespace lumesca {
namespace {

// groupOfRow reads these by position, 0 to 8. A new column belongs at the end, with a matching
// line there.
#define LUMESCA_GROUP_COLUMNS \
    "groupId, id, groupName, hasshortdn, schoolname, role, type, newclassid, studentnum"
// Read by position in fillMember: 0 to 8 are the contact columns, 9 is loginType, 10 to 13 the
// child and the phone setting, 14 the pinyin. Every member query uses this list, so one reader
// serves them all.
#define LUMESCA_MEMBER_COLUMNS                                                                           \
    "groupId, userId, name, mid, remoteId, type, role, dn, shortdn, loginType, studentid, studentname, " \
    "student_relation, isOpen_phone, pinyin"

// loginUserId stands eighth, before newclassid, and saveGroupToDB has to pass its values in that
// order. msgSet and membersCount are not listed, so a newly saved group starts with the table's
// defaults for them.
constexpr const char* kInsertGroup =
    "INSERT INTO contactGroupTable (groupId, id, groupName, hasshortdn, schoolname, role, type, loginUserId, "
    "newclassid, studentnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kGroupsOfUser =
    "SELECT " LUMESCA_GROUP_COLUMNS " FROM contactGroupTable WHERE loginUserId = ? ORDER BY rowid";
constexpr const char* kGroupOfUser = "SELECT " LUMESCA_GROUP_COLUMNS
                                     " FROM contactGroupTable WHERE groupId = ? AND loginUserId = ? "
                                     "ORDER BY rowid LIMIT 1";
// Seventeen values, with loginUserId tenth and loginUserType twelfth, between the member's own
// columns; saveContactToDB follows this order.
constexpr const char* kInsertMember =
    "INSERT INTO contactGroupMemeberTable (groupId, userId, name, mid, remoteId, type, role, dn, shortdn, "
    "loginUserId, loginType, loginUserType, studentid, studentname, student_relation, isOpen_phone, pinyin) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Does not ask for loginUserType, so it also returns members saved while the same user was logged
// in with another user type.
constexpr const char* kMembersOfGroup =
    "SELECT " LUMESCA_MEMBER_COLUMNS
    " FROM contactGroupMemeberTable WHERE groupId = ? AND loginUserId = ? "
    "ORDER BY rowid";
constexpr const char* kMembersOfRole = "SELECT " LUMESCA_MEMBER_COLUMNS
                                       " FROM contactGroupMemeberTable WHERE loginUserId = ? AND "
                                       "loginUserType = ? ORDER BY rowid";
// In the SQL the escape character is a single backslash. It lets a search text contain % or _ as
// plain characters, provided the pattern has them escaped.
constexpr const char* kMembersNamed = "SELECT " LUMESCA_MEMBER_COLUMNS
                                      " FROM contactGroupMemeberTable WHERE name LIKE ? ESCAPE '\\' AND "
                                      "loginUserId = ? AND loginUserType = ? ORDER BY rowid";
// In SQL a comparison with NULL is not true, so a member whose loginType is NULL is left out as
// well as one with '1'.
constexpr const char* kMembersToInvite = "SELECT " LUMESCA_MEMBER_COLUMNS
                                         " FROM contactGroupMemeberTable WHERE loginUserId = ? AND "
                                         "loginUserType = ? AND loginType != '1' ORDER BY rowid";
// A person may have a row for each group; the one saved first is taken.
constexpr const char* kMemberWithId =
    "SELECT " LUMESCA_MEMBER_COLUMNS
    " FROM contactGroupMemeberTable WHERE userId = ? AND loginUserId = ? AND "
    "loginUserType = ? ORDER BY rowid LIMIT 1";
// Like kMembersNamed, but limited to the rows under group '0'.
constexpr const char* kOwnMembersNamed =
    "SELECT " LUMESCA_MEMBER_COLUMNS
    " FROM contactGroupMemeberTable WHERE name LIKE ? ESCAPE '\\' AND "
    "loginUserId = ? AND loginUserType = ? AND groupId = '0' ORDER BY rowid";
// Has neither loginUserType nor the child columns, so recent contacts belong to the user whatever
// the user type.
constexpr const char* kInsertHistoryContact =
    "INSERT INTO historyContactTable (groupId, userId, name, mid, remoteId, type, role, dn, shortdn, "
    "loginUserId, loginType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

#undef LUMESCA_GROUP_COLUMNS
#undef LUMESCA_MEMBER_COLUMNS

// How much of a member row a reader fills.
enum class MemberFields {
    Short,    // the contact columns and the login type
    Contact,  // also the child and the phone setting
    Full,     // also the pinyin and the index letter
};

// Flags are stored as text, and the readers compare with "1", so anything else, an empty column
// included, reads as false.
const char* flagText(bool flag) {
    return flag ? "1" : "0";
}

// The records of one query's members, made in a few blocks rather than one allocation each: a school's
// contacts are thousands of records. Each block is shared by the members it holds, so a member kept after
// its list is let go keeps its block (at most `kMostRows` records) with it.
class MemberBlocks {
  public:
    // Keeps only a pointer to the list, so the list has to outlive this object and every reader
    // made from it.
    explicit MemberBlocks(Contacters& members) : members_(&members) {}

    // A new empty record, listed last.
    ADTIMContacter& next() {
        if (!block_ || block_->size() == block_->capacity()) {
            // Blocks grow with the list, so a lookup of one member takes a small one.
            block_ = std::make_shared<std::vector<ADTIMContacter>>();
            // Reserves as many records as the list already holds, within the limits: 8 for an
            // empty list, again 8 at 8 members, then 16 at 16, 32 at 32, and 64 from there on.
            block_->reserve(std::clamp(members_->size(), kFewestRows, kMostRows));
        }
        // Within the reserved capacity: the records already handed out never move.
        ADTIMContacter& member = block_->emplace_back();
        // This shared_ptr points at one record but shares ownership of the whole block, so no
        // separate allocation is made for the member.
        members_->push_back(std::shared_ptr<ADTIMContacter>(block_, &member));
        return member;
    }

  private:
    // Without a lower limit the first block would reserve nothing for an empty list.
    static constexpr std::size_t kFewestRows = 8;
    static constexpr std::size_t kMostRows = 64;

    Contacters* members_;
    // The block being filled. Replacing it gives up only this object's share; the members listed
    // from it keep it alive.
    std::shared_ptr<std::vector<ADTIMContacter>> block_;
};

// The nine columns every member and recent contact is read with, first in their queries.
void fillContactColumns(ADTIMContacter& member, const SqliteStatement& row) {
    member.m_strGroupId = row.text(0);
    member.m_strId = row.text(1);
    member.m_strName = row.text(2);
    member.m_strMid = row.text(3);
    member.m_strRemoteId = row.text(4);
    member.m_strType = row.text(5);
    member.m_strRole = row.text(6);
    member.m_strDn = row.text(7);
    member.m_strShortDn = row.text(8);
}

// Each level reads further along the same row. Fields beyond the chosen level keep the values of a
// new record, so an empty m_pinyin in a Short or Contact member does not mean that none is stored.
void fillMember(ADTIMContacter& member, const SqliteStatement& row, MemberFields fields) {
    fillContactColumns(member, row);
    member.m_strLoginType = row.text(9);
    if (fields == MemberFields::Short) {
        return;
    }
    member.m_studentid = row.text(10);
    member.m_studentname = row.text(11);
    member.m_student_relation = row.text(12);
    member.m_isOpen_phone = row.text(13) == "1";
    if (fields == MemberFields::Full) {
        member.m_pinyin = row.text(14);
        // The index letter has no column of its own; it is worked out from the pinyin at every
        // full read.
        member.m_firstChar = database::firstCharOfPinyin(member.m_pinyin);
    }
}

// Refers to the caller's list, which has to live until the read ends. The lambda is mutable
// because next() changes the block state it carries from row to row.
database::RowReader appendMembers(Contacters& members, MemberFields fields) {
    return [blocks = MemberBlocks(members), fields](const SqliteStatement& row) mutable {
        fillMember(blocks.next(), row, fields);
        return true;
    };
}

// The positions follow the group column list. The members are not read here; callers ask for them
// with getMemberArray().
std::shared_ptr<ADTIMGroup> groupOfRow(const SqliteStatement& row) {
    auto group = std::make_shared<ADTIMGroup>();
    group->m_strGroupId = row.text(0);
    group->m_strId = row.text(1);
    group->m_strGroupName = row.text(2);
    group->m_isHasShortDn = row.text(3) == "1";
    group->m_strSchoolName = row.text(4);
    group->m_strRole = row.text(5);
    group->m_strType = row.text(6);
    group->m_strNewClassId = row.text(7);
    group->m_stuNum = row.text(8);
    return group;
}

// Whether a member's chat address ("1034_" and a user id) is the user's.
bool isChatAddressOf(std::string_view address, std::string_view userId) {
    // An empty user id has to be refused, because every string ends with the empty string. Shorter
    // addresses cannot match, and letting them through would make the subtraction below wrap
    // around.
    if (userId.empty() || address.size() < userId.size()) {
        return false;
    }
    // At equal length there is no character before the id to look at, so the bare id is compared
    // as a whole.
    if (address.size() == userId.size()) {
        return address == userId;
    }
    // The underscore makes sure the whole id is matched: for user "77" the address "1034_77" fits,
    // while "1034_177" ends the same way but has a '1' in front.
    return address.ends_with(userId) && address[address.size() - userId.size() - 1] == '_';
}

// Whether the group lists the user in the user's own role: a teacher as a teacher ("2"), anyone else as
// a parent ("1").
bool listsUserInOwnRole(const ADTIMGroup& group, std::string_view userId, bool userIsTeacher) {
    const std::string_view memberType = userIsTeacher ? "2" : "1";
    for (const auto& member : group.m_arrMember) {
        // Both have to hold for the same member: the user listed in the other role does not count.
        if (isChatAddressOf(member->m_strId, userId) && member->m_strType == memberType) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Replaces the group's row: the old one is deleted and the new one inserted in one transaction.
// Members are not touched; they go through saveContactToDB.
bool SqliteDataManager::saveGroupToDB(const ADTIMGroup& group) {
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    if (!scope.isLoggedIn() || !transaction.active()) {
        return false;
    }
    return clearGroupTableWithGroupId(group.m_strGroupId) &&
           database::write(connection_, kInsertGroup, group.m_strGroupId, group.m_strId, group.m_strGroupName,
                           flagText(group.m_isHasShortDn), group.m_strSchoolName, group.m_strRole,
                           group.m_strType, scope.userId(), group.m_strNewClassId, group.m_stuNum) &&
           transaction.commit();
}

// Removes only the group's own row. Its members stay until clearContactTableWithGroupId is called.
bool SqliteDataManager::clearGroupTableWithGroupId(std::string_view groupId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "DELETE FROM contactGroupTable WHERE loginUserId = ? AND groupId = ?",
                           scope.userId(), groupId);
}

// Adds a row under the current user and user type without removing an earlier one. To refill a
// group, clearContactTableWithGroupId has to come first, or members already stored are inserted
// again.
bool SqliteDataManager::saveContactToDB(const ADTIMContacter& member) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, kInsertMember, member.m_strGroupId, member.m_strId, member.m_strName,
                           member.m_strMid, member.m_strRemoteId, member.m_strType, member.m_strRole,
                           member.m_strDn, member.m_strShortDn, scope.userId(), member.m_strLoginType,
                           scope.userType(), member.m_studentid, member.m_studentname,
                           member.m_student_relation, flagText(member.m_isOpen_phone), member.m_pinyin);
}

// Limited to the current user type, so the members saved under the user's other type stay.
bool SqliteDataManager::clearContactTableWithGroupId(std::string_view groupId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(
               connection_,
               "DELETE FROM contactGroupMemeberTable WHERE loginUserId = ? AND loginUserType = ? AND "
               "groupId = ?",
               scope.userId(), scope.userType(), groupId);
}

// Empties both tables for the user under every user type. The two deletions are committed
// together, so groups are not left without their members or the reverse.
bool SqliteDataManager::clearContactTable() {
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    return scope.isLoggedIn() && transaction.active() &&
           database::write(connection_, "DELETE FROM contactGroupTable WHERE loginUserId = ?",
                           scope.userId()) &&
           database::write(connection_, "DELETE FROM contactGroupMemeberTable WHERE loginUserId = ?",
                           scope.userId()) &&
           transaction.commit();
}

Groups SqliteDataManager::queryAllGroupFromDB() {
    // The groups and then every group's members are read in one transaction: one snapshot, and one lock
    // of the file for the whole list instead of one for each group's query.
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    Groups stored;
    if (!scope.isLoggedIn()) {
        return stored;
    }
    // The groups are collected first and their members read afterwards, so no member query runs
    // while this one is still stepping through its rows.
    database::read(
        connection_, kGroupsOfUser,
        [&stored](const SqliteStatement& row) {
            stored.push_back(groupOfRow(row));
            return true;
        },
        scope.userId());

    // Two codes meet here: "1" is a teacher as a login's user type, while in a member's type a
    // teacher is "2".
    const bool userIsTeacher = scope.userType() == "1";
    Groups groups;
    for (auto& group : stored) {
        // Has to come before the check, which looks through m_arrMember.
        group->getMemberArray();
        if (listsUserInOwnRole(*group, scope.userId(), userIsTeacher)) {
            // Groups that do not list the user in the right role are dropped from the result but
            // stay in the table. The moved pointer is not used again.
            groups.push_back(std::move(group));
        }
    }
    // Nothing was written, so the result of the commit does not matter.
    transaction.commit();
    return groups;
}

// Null when logged out or when there is no such group. Unlike queryAllGroupFromDB it does not
// check the user's role in the group.
std::shared_ptr<ADTIMGroup> SqliteDataManager::queryGroupWith(std::string_view groupId) {
    const UserScope scope(*this);
    std::shared_ptr<ADTIMGroup> group;
    if (!scope.isLoggedIn()) {
        return group;
    }
    database::read(
        connection_, kGroupOfUser,
        [&group](const SqliteStatement& row) {
            group = groupOfRow(row);
            // Only the group's own columns: the newer class id and the student count stay empty here.
            group->m_strNewClassId.clear();
            group->m_stuNum.clear();
            return false;
        },
        groupId, scope.userId());
    if (group) {
        // Read after the group query has ended, and only when a group was found.
        group->getMemberArray();
    }
    return group;
}

// Nothing means that there is no such group, while an empty string is a stored group without a
// name. Of several rows the newest counts, where queryGroupWith takes the oldest.
std::optional<std::string> SqliteDataManager::nameOfGroup(std::string_view groupId) {
    const UserScope scope(*this);
    std::optional<std::string> name;
    if (scope.isLoggedIn()) {
        database::read(
            connection_,
            "SELECT groupName FROM contactGroupTable WHERE groupId = ? AND loginUserId = ? ORDER BY rowid "
            "DESC "
            "LIMIT 1",
            [&name](const SqliteStatement& row) {
                name = row.text(0);
                return false;
            },
            groupId, scope.userId());
    }
    return name;
}

Contacters SqliteDataManager::queryAllContactFromDBWith(std::string_view groupId) {
    const UserScope scope(*this);
    Contacters members;
    if (scope.isLoggedIn()) {
        database::read(connection_, kMembersOfGroup, appendMembers(members, MemberFields::Full), groupId,
                       scope.userId());
    }
    return members;
}

// One record for each stored row, so a person who is in two groups appears twice.
Contacters SqliteDataManager::queryAllContact() {
    const UserScope scope(*this);
    Contacters members;
    if (scope.isLoggedIn()) {
        database::read(connection_, kMembersOfRole, appendMembers(members, MemberFields::Full),
                       scope.userId(), scope.userType());
    }
    return members;
}

// Finds members whose name contains the text, in all groups of the current user type. An empty
// text lists everyone.
Contacters SqliteDataManager::queryAllContact_(std::string_view searchText) {
    if (searchText.empty()) {
        return queryAllContact();
    }
    const UserScope scope(*this);
    Contacters members;
    if (scope.isLoggedIn()) {
        database::read(connection_, kMembersNamed, appendMembers(members, MemberFields::Full),
                       database::containsPattern(searchText), scope.userId(), scope.userType());
    }
    return members;
}

Contacters SqliteDataManager::queryAllContactCanBeInvited() {
    const UserScope scope(*this);
    Contacters members;
    if (scope.isLoggedIn()) {
        database::read(connection_, kMembersToInvite, appendMembers(members, MemberFields::Full),
                       scope.userId(), scope.userType());
    }
    return members;
}

// Changes the person's rows in all groups at once, since the login type does not depend on the
// group.
bool SqliteDataManager::updataContactLoginType_withID(std::string_view loginType, std::string_view memberId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(
               connection_,
               "UPDATE contactGroupMemeberTable SET loginType = ? WHERE userId = ? AND loginUserId = ? "
               "AND loginUserType = ?",
               loginType, memberId, scope.userId(), scope.userType());
}

// Unlike the login type, the phone setting belongs to one group: the person's rows in other groups
// keep theirs.
bool SqliteDataManager::updateContactOpenPhone_withGroupId(std::string_view groupId, std::string_view memberId,
                                                           bool open) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "UPDATE contactGroupMemeberTable SET isOpen_phone = ? WHERE groupId = ? AND userId = ? "
                           "AND loginUserId = ? AND loginUserType = ?",
                           flagText(open), groupId, memberId, scope.userId(), scope.userType());
}

// The person's first stored row, or null. It is read at the Contact level, so the pinyin and the
// index letter are not filled.
std::shared_ptr<ADTIMContacter> SqliteDataManager::queryChaterWithUserId(std::string_view memberId) {
    const UserScope scope(*this);
    Contacters members;
    if (scope.isLoggedIn()) {
        database::read(connection_, kMemberWithId, appendMembers(members, MemberFields::Contact), memberId,
                       scope.userId(), scope.userType());
    }
    return members.empty() ? nullptr : members.front();
}

// Always adds a row. To move someone who is already listed to the end, deleteHistoryContactWith
// has to be called first.
bool SqliteDataManager::insertHistoryContactWith(const ADTIMContacter& contact) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, kInsertHistoryContact, contact.m_strGroupId, contact.m_strId,
                           contact.m_strName, contact.m_strMid, contact.m_strRemoteId, contact.m_strType,
                           contact.m_strRole, contact.m_strDn, contact.m_strShortDn, scope.userId(),
                           contact.m_strLoginType);
}

// Only m_strId is used: the contact goes whichever group it was recorded with.
bool SqliteDataManager::deleteHistoryContactWith(const ADTIMContacter& contact) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "DELETE FROM historyContactTable WHERE userId = ? AND loginUserId = ?",
                           contact.m_strId, scope.userId());
}

// In the order recorded, so the latest contact comes last. The records come in shared blocks, as
// with members.
Contacters SqliteDataManager::queryAllHistoryContacts() {
    const UserScope scope(*this);
    Contacters contacts;
    if (scope.isLoggedIn()) {
        database::read(
            connection_,
            "SELECT groupId, userId, name, mid, remoteId, type, role, dn, shortdn FROM historyContactTable "
            "WHERE loginUserId = ? ORDER BY rowid",
            [blocks = MemberBlocks(contacts)](const SqliteStatement& row) mutable {
                ADTIMContacter& contact = blocks.next();
                fillContactColumns(contact, row);
                // The query does not select loginType; every recent contact gets "2" here.
                contact.m_strLoginType = "2";
                return true;
            },
            scope.userId());
    }
    return contacts;
}

// The receive setting of a chat. 0 stands both for a stored 0 and for no setting or no login.
int SqliteDataManager::tipLevel(std::string_view chatId) {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return 0;
    }
    return static_cast<int>(database::firstInteger(connection_,
                                                   "SELECT type FROM messageReceiveSetTable WHERE chatId = ? "
                                                   "AND loginUserId = ? ORDER BY rowid LIMIT 1",
                                                   chatId, scope.userId())
                                .value_or(0));
}

// Returns the membersCount column and does not count the stored members, so the two can differ. 0
// when the group is not stored.
int SqliteDataManager::numOfGroupMember(std::string_view groupId) {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return 0;
    }
    return static_cast<int>(
        database::firstInteger(connection_,
                               "SELECT membersCount FROM contactGroupTable WHERE groupId = ? "
                               "AND loginUserId = ? ORDER BY rowid DESC LIMIT 1",
                               groupId, scope.userId())
            .value_or(0));
}

// Reads the groupId back as a number and asks whether it is other than zero: a stored "1205"
// exists, while group "0" is reported as missing.
bool SqliteDataManager::isExistedGroupWith(std::string_view groupId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::firstInteger(connection_,
                                  "SELECT groupId FROM contactGroupTable WHERE loginUserId = ? "
                                  "AND groupId = ? ORDER BY rowid DESC LIMIT 1",
                                  scope.userId(), groupId)
                   .value_or(0) != 0;
}

// True only when both the groups and the members are missing, or when nobody is logged in. With
// groups but no members, or the reverse, the answer is false. Members count only for the current
// user type, groups for any.
bool SqliteDataManager::isNeedQueryContactsAndGroupData() {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return true;
    }
    const bool hasGroups = database::exists(
        connection_, "SELECT 1 FROM contactGroupTable WHERE loginUserId = ? LIMIT 1", scope.userId());
    const bool hasMembers = database::exists(
        connection_,
        "SELECT 1 FROM contactGroupMemeberTable WHERE loginUserId = ? AND loginUserType = ? LIMIT 1",
        scope.userId(), scope.userType());
    return !hasGroups && !hasMembers;
}

// Gives a list with the person's first row, or nothing in place of an empty list. Only the contact
// columns and the login type are filled.
std::optional<Contacters> SqliteDataManager::queryContactsWithUserId(std::string_view memberId) {
    const UserScope scope(*this);
    Contacters members;
    if (scope.isLoggedIn()) {
        database::read(connection_, kMemberWithId, appendMembers(members, MemberFields::Short), memberId,
                       scope.userId(), scope.userType());
    }
    if (members.empty()) {
        return std::nullopt;
    }
    return members;
}

// Searches by name among the rows under group '0' only, where queryAllContact_ searches all
// groups.
Contacters SqliteDataManager::queryContacterWith(std::string_view searchText) {
    const UserScope scope(*this);
    Contacters members;
    if (scope.isLoggedIn()) {
        database::read(connection_, kOwnMembersNamed, appendMembers(members, MemberFields::Short),
                       database::containsPattern(searchText), scope.userId(), scope.userType());
    }
    return members;
}

// A group is on top when its msgSet is above 0; topLevel returns the number itself.
bool SqliteDataManager::isNeedTopWithGroupId(std::string_view groupId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::firstInteger(connection_,
                                  "SELECT msgSet FROM contactGroupTable WHERE groupId = ? AND "
                                  "loginUserId = ? ORDER BY rowid LIMIT 1",
                                  groupId, scope.userId())
                   .value_or(0) > 0;
}

int SqliteDataManager::topLevel(std::string_view groupId) {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return 0;
    }
    return static_cast<int>(
        database::firstInteger(connection_,
                               "SELECT msgSet FROM contactGroupTable WHERE groupId = ? AND "
                               "loginUserId = ? ORDER BY rowid DESC LIMIT 1",
                               groupId, scope.userId())
            .value_or(0));
}

// 0 when the user has no groups or none is on top, so the first group put on top gets level 1.
int SqliteDataManager::maxTopLevel() {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return 0;
    }
    return static_cast<int>(
        database::firstInteger(connection_, "SELECT MAX(msgSet) FROM contactGroupTable WHERE loginUserId = ?",
                               scope.userId())
            .value_or(0));
}

// Puts the group above all others by giving it the highest level plus one: with levels 0, 2 and 3
// it gets 4. Reading the highest level and writing the new one share a transaction, so no other
// write can take the same level in between.
bool SqliteDataManager::updateGroupToNeedTop(std::string_view groupId) {
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    return scope.isLoggedIn() && transaction.active() &&
           database::write(connection_,
                           "UPDATE contactGroupTable SET msgSet = ? WHERE groupId = ? AND loginUserId = ?",
                           maxTopLevel() + 1, groupId, scope.userId()) &&
           transaction.commit();
}

// Sets only this group back to 0. The others keep their levels, and the gap does no harm because
// only their order matters.
bool SqliteDataManager::updateGroupToNormal(std::string_view groupId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "UPDATE contactGroupTable SET msgSet = 0 WHERE groupId = ? AND loginUserId = ?",
                           groupId, scope.userId());
}

// Without a row tipLevel gives 0, so this puts the chat back to the default setting.
bool SqliteDataManager::deleteGroupMsgTip(std::string_view chatId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_,
                           "DELETE FROM messageReceiveSetTable WHERE loginUserId = ? AND chatId = ?",
                           scope.userId(), chatId);
}

// Deletes before it inserts, so a chat has one setting for each user. This matters because
// tipLevel reads the oldest row and would otherwise keep returning the earlier setting.
bool SqliteDataManager::updateGroupMsgTip_withGroupId(int setting, std::string_view chatId) {
    Transaction transaction(*this);
    const UserScope& scope = transaction.scope();
    return scope.isLoggedIn() && transaction.active() && deleteGroupMsgTip(chatId) &&
           database::write(connection_,
                           "INSERT INTO messageReceiveSetTable (chatId, type, loginUserId) VALUES (?, ?, ?)",
                           chatId, setting, scope.userId()) &&
           transaction.commit();
}

}  // namespace lumesca
