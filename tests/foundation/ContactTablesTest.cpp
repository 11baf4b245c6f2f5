/*
 * Exercises the stored contacts, groups, recent contacts and per-group settings through a real
 * database. Lists shaped like server replies are saved through sqliteADO, then read back as
 * objects or, where the raw rows matter, as text from an SQL query. What is stored and shown
 * depends on who is logged in and in which role, so several tests log in again midway. A class's
 * members and its group record are saved separately and tied together by the group id, 1034
 * followed by the class id.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DatabaseFixture.h"
#include "foundation/sqliteADO.h"

namespace lumesca {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

// The user id is taken as JSON because the tests send it both as a number and as a string. Fields
// in extra are merged last, so they would also replace the three basic ones.
json serverMember(json userId, std::string name, std::string type, json extra = json::object()) {
    json entry = {{"userid", std::move(userId)}, {"name", std::move(name)}, {"type", std::move(type)}};
    entry.update(extra);
    return entry;
}

json serverClass(const std::string& classId, const std::string& name) {
    return {{"classid", classId}, {"id", "id-" + classId}, {"name", name}, {"type", "1"}};
}

// Keeps the order of the list, so comparisons made with it check the sorting as well as the
// contents.
Names contactNamesOf(const Contacters& members) {
    Names names;
    for (const auto& contact : members) {
        names.push_back(contact->m_strName);
    }
    return names;
}

// Starts each test logged in as teacher 1001. Tests that need another user or role call logIn
// again, which affects the saves and queries that follow.
class ContactTablesTest : public test::DatabaseFixture {
  protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        logIn("1001", kTeacher);
    }

    // Stores a class in two steps, its members and then its group record. Class 7 becomes group
    // 10347. Members must include the logged-in user in the current role if the class is to appear
    // in the group list.
    static void storeClass(const std::string& classId, const json& members) {
        ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(members, "1034" + classId));
        ASSERT_TRUE(sqliteADO::saveGroupToDB(serverClass(classId, "class " + classId)));
    }
};

TEST_F(ContactTablesTest, AClassListIsStoredWithChatAddressesShortNumbersAndPinyin) {
    // The entries mix the forms a reply may take: numbers and strings for the same field, a null,
    // missing fields and an empty name.
    const json members = json::array({
        serverMember(1001, "张三", "2",
                     {{"remoteid", "r1"},
                      {"mid", "m.png"},
                      {"role", "班主任"},
                      {"dn", "13800000000"},
                      {"short_dn", "0"},
                      {"login_type", "1"},
                      {"isopen_phone", "1"}}),
        serverMember("2001", "Anna", "1",
                     {{"remoteid", 9},
                      {"short_dn", "6601"},
                      {"studentid", "s1"},
                      {"studentname", "小明"},
                      {"student_relation", "妈妈"},
                      {"isopen_phone", 0},
                      {"dn", nullptr}}),
        serverMember(2002, "", "1"),
    });
    ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(members, "1034123"));
    ASSERT_TRUE(sqliteADO::saveGroupToDB({{"classid", "123"},
                                          {"id", 55},
                                          {"name", "三年级二班"},
                                          {"role", "1"},
                                          {"school_name", "实验小学"},
                                          {"type", "1"},
                                          {"newclassid", "n123"},
                                          {"studentnum", 40},
                                          {"is_shortdn", "1"}}));

    const auto groups = sqliteADO::queryAllGroupFromDB();
    ASSERT_EQ(groups.size(), 1u);
    // The reference stays valid because groups keeps the object alive to the end of the test.
    const ADTIMGroup& group = *groups.front();
    EXPECT_EQ(group.m_strGroupId, "1034123");
    EXPECT_EQ(group.m_strId, "55");
    EXPECT_EQ(group.m_strGroupName, "三年级二班");
    EXPECT_EQ(group.m_strSchoolName, "实验小学");
    EXPECT_TRUE(group.m_isHasShortDn);
    EXPECT_EQ(group.m_strNewClassId, "n123");
    // The count was sent as the number 40 and is kept as text.
    EXPECT_EQ(group.m_stuNum, "40");
    ASSERT_EQ(group.m_arrMember.size(), 3u);

    const ADTIMContacter& teacher = *group.m_arrMember[0];
    EXPECT_EQ(teacher.m_strGroupId, "1034123");
    // User ids and remote ids gain the prefix 1034_ with an underscore, while group ids join 1034
    // straight to the class id.
    EXPECT_EQ(teacher.m_strId, "1034_1001");
    EXPECT_EQ(teacher.m_strRemoteId, "1034_r1");
    // A short number of 0 stands for having none and reads back empty.
    EXPECT_EQ(teacher.m_strShortDn, "");
    EXPECT_EQ(teacher.m_strDn, "13800000000");
    EXPECT_EQ(teacher.m_strLoginType, "1");
    EXPECT_TRUE(teacher.m_isOpen_phone);
    // The name is turned into pinyin with a space between syllables, and its first letter becomes
    // the index character. Latin names keep their case, so Anna gives a capital A while this one
    // gives a small z.
    EXPECT_EQ(teacher.m_pinyin, "zhang san");
    EXPECT_EQ(teacher.m_firstChar, 'z');
    EXPECT_FALSE(teacher.m_isSearch);

    const ADTIMContacter& parent = *group.m_arrMember[1];
    EXPECT_EQ(parent.m_strId, "1034_2001");
    EXPECT_EQ(parent.m_strRemoteId, "1034_9");
    EXPECT_EQ(parent.m_strShortDn, "6601");
    // A JSON null is read as empty text, not as the word null.
    EXPECT_EQ(parent.m_strDn, "");
    EXPECT_EQ(parent.m_studentname, "小明");
    EXPECT_EQ(parent.m_student_relation, "妈妈");
    EXPECT_FALSE(parent.m_isOpen_phone);
    EXPECT_EQ(parent.m_firstChar, 'A');

    const ADTIMContacter& unnamed = *group.m_arrMember[2];
    EXPECT_EQ(unnamed.m_strShortDn, "");
    EXPECT_EQ(unnamed.m_pinyin, "");
    // With no name there is no letter to index by, so the contact falls under the hash sign.
    EXPECT_EQ(unnamed.m_firstChar, '#');

    const auto one = sqliteADO::queryGroupWith("1034123");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_strGroupName, "三年级二班");
    EXPECT_EQ(one->m_arrMember.size(), 3u);
    EXPECT_EQ(sqliteADO::nameOfGroup("1034123"), "三年级二班");
    EXPECT_EQ(sqliteADO::nameOfGroup("1034999"), std::nullopt);
    EXPECT_TRUE(sqliteADO::isExistedGroupWith("1034123"));

    const auto chater = sqliteADO::queryChaterWithUserId("1034_2001");
    ASSERT_NE(chater, nullptr);
    EXPECT_EQ(chater->m_studentid, "s1");
    // This lookup fills in the student fields but leaves pinyin empty. The one below does the
    // reverse for the student id, so the two results are not interchangeable.
    EXPECT_EQ(chater->m_pinyin, "");
    EXPECT_EQ(sqliteADO::queryContactsWithUserId("1034_2001")->front()->m_studentid, "");
    // An unknown user gives no list at all, which callers must tell apart from an empty list.
    EXPECT_EQ(sqliteADO::queryContactsWithUserId("1034_404"), std::nullopt);
}

// A school's members are read in shared blocks: a large class reads back whole and in order, each member its
// own record, and a member kept after its list is let go stays whole.
TEST_F(ContactTablesTest, AMemberOfALargeClassIsItsOwnRecordAndOutlivesItsList) {
    // Large enough that a mistake in sharing storage between members would show up between
    // neighbours or at the far end.
    constexpr int kMembers = 150;
    json members = json::array({serverMember(1001, "老师", "2")});
    Names stored{"老师"};
    for (int index = 1; index < kMembers; ++index) {
        stored.push_back("家长" + std::to_string(index));
        members.push_back(serverMember(2000 + index, stored.back(), "1"));
    }
    storeClass("700", members);

    std::shared_ptr<ADTIMContacter> kept;
    {
        const Contacters read = sqliteADO::queryAllContactFromDBWith("1034700");
        EXPECT_EQ(contactNamesOf(read), stored);
        // Changes one member through its pointer. If members shared a record, the flag or the new
        // name would turn up in the others checked below.
        read[1]->m_isSearch = true;
        read[1]->m_strName = "改过的名字";
        for (std::size_t index = 2; index < read.size(); ++index) {
            EXPECT_FALSE(read[index]->m_isSearch) << read[index]->m_strName;
        }
        EXPECT_EQ(read[2]->m_strName, stored[2]);
        // The last member is held beyond the scope of the list, so its strings must not depend on
        // anything the list owns.
        kept = read[kMembers - 1];
    }
    EXPECT_EQ(kept->m_strName, stored.back());
    EXPECT_EQ(kept->m_strGroupId, "1034700");
}

TEST_F(ContactTablesTest, AParentWithTwoChildrenInOneClassKeepsBothMemberRows) {
    logIn("3001", kParent);
    // Both entries have the same user id and differ in the student, so storage that told members
    // apart by user id alone would lose a child.
    storeClass("7", json::array(
                        {serverMember(3001, "李妈妈", "1", {{"studentid", "s1"}, {"studentname", "大宝"}}),
                         serverMember(3001, "李妈妈", "1", {{"studentid", "s2"}, {"studentname", "二宝"}})}));
    const auto members = sqliteADO::queryAllContactFromDBWith("10347");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->m_studentname, "大宝");
    EXPECT_EQ(members[1]->m_studentname, "二宝");
    // The user matches two member rows of this class, yet the group must be listed once.
    EXPECT_EQ(sqliteADO::queryAllGroupFromDB().size(), 1u);
}

TEST_F(ContactTablesTest, AUserWithBothRolesKeepsTheRowsOfEachRole) {
    // The same person is stored first as a teacher and then, after a new login, as a parent of the
    // same class.
    storeClass("7", json::array({serverMember(1001, "王老师", "2")}));
    logIn("1001", kParent);
    storeClass("7", json::array({serverMember(1001, "王老师", "1", {{"studentid", "s1"}})}));
    EXPECT_EQ(sqliteADO::queryAllContactFromDBWith("10347").size(), 2u);
    // The two rows belong to one user id, and the overall contact list shows that person once.
    EXPECT_EQ(database().queryAllContact().size(), 1u);

    // Saving again as a parent replaces the parent row, s1 giving way to s9, and must leave the
    // teacher row alone.
    storeClass("7", json::array({serverMember(1001, "王老师", "1", {{"studentid", "s9"}})}));
    // Raw rows are read here because the contact objects do not show under which login role a row
    // was saved. The teacher row has login role 1 and the parent row 3.
    EXPECT_EQ(
        sqlite3(
            "SELECT loginUserType, type, studentid FROM contactGroupMemeberTable ORDER BY loginUserType;"),
        "1|2|\n3|1|s9\n");
}

TEST_F(ContactTablesTest, TheGroupListShowsOnlyClassesThatListTheUserInTheUsersOwnRole) {
    // Just this class qualifies. The second lists the user with the parent type, and the other two
    // hold ids, 21001 and 10012, that contain 1001 without being equal to it, which catches a
    // partial match.
    storeClass("1", json::array({serverMember(1001, "me", "2")}));
    storeClass("2", json::array({serverMember(1001, "me as a parent", "1")}));
    storeClass("3", json::array({serverMember(21001, "someone whose id ends like mine", "2")}));
    storeClass("4", json::array({serverMember(10012, "someone whose id starts like mine", "2")}));
    const auto groups = sqliteADO::queryAllGroupFromDB();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front()->m_strGroupId, "10341");
}

TEST_F(ContactTablesTest, SearchTextMatchesLiterallyAndNeverWidens) {
    ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(
        json::array({serverMember(1, "O'Brien 100%", "1"), serverMember(2, "Anna_B", "1"),
                     serverMember(3, "Axb Chen", "1"), serverMember(4, "Zoe", "1")}),
        "0"));
    // Percent and underscore are wildcards in an SQL LIKE pattern, so search text has to be
    // escaped before it becomes part of one.
    EXPECT_EQ(contactNamesOf(database().queryAllContact_("100%")), (Names{"O'Brien 100%"}));
    EXPECT_EQ(contactNamesOf(database().queryAllContact_("%")), (Names{"O'Brien 100%"}));
    // Case is ignored, so a_b is found inside Anna_B. Were the underscore a wildcard, Axb Chen
    // would match too.
    EXPECT_EQ(contactNamesOf(database().queryAllContact_("a_b")), (Names{"Anna_B"}));
    EXPECT_EQ(contactNamesOf(database().queryAllContact_("O'B")), (Names{"O'Brien 100%"}));
    // Quotes in the search text are compared as characters and cannot end the SQL string, so the
    // condition stays as narrow as it was.
    EXPECT_EQ(contactNamesOf(database().queryAllContact_("' OR '1'='1")), Names{});
    // Empty search text means no filter, not no result.
    EXPECT_EQ(contactNamesOf(database().queryAllContact_("")), contactNamesOf(database().queryAllContact()));
    EXPECT_EQ(database().queryAllContact().size(), 4u);
    EXPECT_EQ(contactNamesOf(sqliteADO::queryContacterWith("_")), (Names{"Anna_B"}));
}

TEST_F(ContactTablesTest, AContactRefreshIsAllOrNothing) {
    storeClass("5", json::array({serverMember(1001, "me", "2"), serverMember(2, "b", "1")}));
    // Any insert of a member named "boom" fails from now on.
    sqlite3(
        "CREATE TRIGGER refuseBoom BEFORE INSERT ON contactGroupMemeberTable WHEN NEW.name = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    // The row for c goes in before boom is refused, so keeping the old two members takes a
    // rollback of both the insert and the removal that preceded it.
    EXPECT_FALSE(sqliteADO::saveContactToDB_withGroupID(
        json::array({serverMember(3, "c", "1"), serverMember(4, "boom", "1"), serverMember(5, "d", "1")}),
        "10345"));
    EXPECT_EQ(contactNamesOf(sqliteADO::queryAllContactFromDBWith("10345")), (Names{"me", "b"}));

    // An empty list counts as a failure, so an empty reply cannot wipe a stored class.
    EXPECT_FALSE(sqliteADO::saveContactToDB_withGroupID(json::array(), "10345"));
    EXPECT_EQ(contactNamesOf(sqliteADO::queryAllContactFromDBWith("10345")), (Names{"me", "b"}));

    {
        // A whole refresh: everything cleared, one class stored, then a class fails and nothing is kept.
        SqliteDataManager::Transaction refresh(database());
        ASSERT_TRUE(refresh.active());
        EXPECT_TRUE(sqliteADO::clearContactTable());
        storeClass("6", json::array({serverMember(1001, "me", "2")}));
        EXPECT_FALSE(
            sqliteADO::saveContactToDB_withGroupID(json::array({serverMember(4, "boom", "1")}), "10345"));
    }
    EXPECT_EQ(contactNamesOf(sqliteADO::queryAllContactFromDBWith("10345")), (Names{"me", "b"}));
    EXPECT_TRUE(sqliteADO::queryAllContactFromDBWith("10346").empty());
    ASSERT_EQ(sqliteADO::queryAllGroupFromDB().size(), 1u);

    {
        SqliteDataManager::Transaction refresh(database());
        EXPECT_TRUE(sqliteADO::clearContactTable());
        storeClass("6", json::array({serverMember(1001, "me", "2")}));
        // Without this commit the destructor would roll back, as in the block above.
        EXPECT_TRUE(refresh.commit());
    }
    const auto groups = sqliteADO::queryAllGroupFromDB();
    ASSERT_EQ(groups.size(), 1u);
    // Class 5 was cleared and not stored again, so after the commit class 6 is the one group left.
    EXPECT_EQ(groups.front()->m_strGroupId, "10346");
}

TEST_F(ContactTablesTest, ARecentContactMovesToTheNewestRowAndReadsBackAsInvitable) {
    ADTIMContacter first;
    first.m_strId = "1034_1";
    first.m_strName = "一";
    first.m_strLoginType = "1";
    ADTIMContacter second;
    second.m_strId = "1034_2";
    second.m_strName = "二";
    ASSERT_TRUE(sqliteADO::insertHistoryContactWith(first));
    ASSERT_TRUE(sqliteADO::insertHistoryContactWith(second));
    // Inserting the first contact again must move it, not add a second row: the list runs from
    // oldest to newest and ends as second, first.
    ASSERT_TRUE(sqliteADO::insertHistoryContactWith(first));

    const auto recent = sqliteADO::queryAllHistoryContacts();
    EXPECT_EQ(contactNamesOf(recent), (Names{"二", "一"}));
    // The contact was saved with login type 1, but the history does not give that back; it reads
    // as 2.
    EXPECT_EQ(recent.back()->m_strLoginType, "2");
    ASSERT_TRUE(sqliteADO::deleteHistoryContactWith(second));
    EXPECT_EQ(contactNamesOf(sqliteADO::queryAllHistoryContacts()), (Names{"一"}));
}

TEST_F(ContactTablesTest, InvitationsReceiveSettingsAndPinnedGroups) {
    // With nothing stored the contacts still have to be fetched; the two classes saved below turn
    // the answer to false.
    EXPECT_TRUE(sqliteADO::isNeedQueryContactsAndGroupData());
    storeClass("1", json::array(
                        {serverMember(1001, "me", "2", {{"login_type", "1"}}), serverMember(2, "new", "1")}));
    storeClass("2", json::array({serverMember(1001, "me", "2", {{"login_type", "1"}})}));
    EXPECT_FALSE(sqliteADO::isNeedQueryContactsAndGroupData());

    // The member called me has login type 1 and is left out, while the one without a login type
    // can still be invited. Setting that type to 1 then empties the list.
    EXPECT_EQ(contactNamesOf(database().queryAllContactCanBeInvited()), (Names{"new"}));
    ASSERT_TRUE(database().updataContactLoginType_withID("1", "1034_2"));
    EXPECT_TRUE(database().queryAllContactCanBeInvited().empty());

    // A group without a stored setting reports level 0.
    EXPECT_EQ(database().tipLevel("10341"), 0);
    ASSERT_TRUE(database().updateGroupMsgTip_withGroupId(2, "10341"));
    // The second update must overwrite the first, so the table is expected to hold one row with
    // the later value.
    ASSERT_TRUE(database().updateGroupMsgTip_withGroupId(1, "10341"));
    EXPECT_EQ(database().tipLevel("10341"), 1);
    EXPECT_EQ(sqlite3("SELECT count(*) FROM messageReceiveSetTable;"), "1\n");

    EXPECT_FALSE(database().isNeedTopWithGroupId("10341"));
    ASSERT_TRUE(database().updateGroupToNeedTop("10341"));
    // Each newly pinned group gets a level one above the user's highest, so the second gets 2.
    ASSERT_TRUE(database().updateGroupToNeedTop("10342"));
    EXPECT_EQ(database().topLevel("10341"), 1);
    EXPECT_EQ(database().topLevel("10342"), 2);
    EXPECT_TRUE(database().isNeedTopWithGroupId("10341"));
    ASSERT_TRUE(database().updateGroupToNormal("10341"));
    EXPECT_FALSE(database().isNeedTopWithGroupId("10341"));

    // Another user's pinned groups do not raise this user's levels.
    logIn("2002", kTeacher);
    storeClass("1", json::array({serverMember(2002, "me", "2")}));
    ASSERT_TRUE(database().updateGroupToNeedTop("10341"));
    EXPECT_EQ(database().topLevel("10341"), 1);
}

}  // namespace
}  // namespace lumesca
