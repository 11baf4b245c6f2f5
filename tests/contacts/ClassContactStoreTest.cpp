/*
 * Checks that storing classes replaces the logged-in user's tables as one unit: either the new
 * rows are all there afterwards, or the old ones are untouched. Tests store a first list, store
 * another or a single class over it, and compare the tables as one line of text. To break a write
 * halfway, a database trigger refuses the member rows of one class. Reads depend on who is logged
 * in, so switching users shows whose rows survived.
 */
#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "contacts/ClassContactStore.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

class ClassContactStoreTest : public ContactsFixture {
  protected:
    // The logged-in user's classes as "<group id>:<member>,<member>;...".
    static std::string storedClasses() {
        std::string text;
        for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
            text += group->m_strGroupId + ":";
            for (std::size_t i = 0; i < group->m_arrMember.size(); ++i) {
                text += (i ? "," : "") + group->m_arrMember[i]->m_strName;
            }
            text += ";";
        }
        return text;
    }
    static std::size_t storedMemberRows(const std::string& groupId) {
        // Asks for one class directly, so it can also look at a class that storedClasses does not
        // list.
        return sqliteADO::queryAllContactFromDBWith(groupId).size();
    }
    // The parent's user id is "2" followed by the class id, so class 3 gets parent 23 and parents
    // of different classes never share an id. Teacher 1001 belongs to each class.
    static Json teacherClass(long long classId, const std::string& parentName) {
        return classEntry(classId, "班" + std::to_string(classId),
                          Json::array({member("1001", "李老师", "2"), member("2" + std::to_string(classId), parentName, "1")}));
    }
};

TEST_F(ClassContactStoreTest, ARefreshReplacesTheUsersTablesAndLeavesAnotherUsersRows) {
    logIn("9009", "1");
    storeClasses(Json::array({classEntry(7, "七班", Json::array({member("9009", "周老师", "2")}))}));
    logIn("1001", "1");
    storeClasses(Json::array({teacherClass(1, "王"), teacherClass(2, "李")}));
    // The second argument is the value expected under KEY_ISOPEN_LATTICE below. Classes 1 and 2
    // are missing from this list, so their rows have to go.
    storeClasses(Json::array({teacherClass(3, "张")}), 1);

    EXPECT_EQ(storedClasses(), "10343:李老师,张;");
    EXPECT_EQ(storedMemberRows("10341"), 0u);
    EXPECT_EQ(os::UserDefaults::standard()->integerForKey("KEY_ISOPEN_LATTICE"), 1);
    // The queries return the rows of the logged-in user, so 9009 must log in again before class 7
    // can be seen.
    logIn("9009", "1");
    EXPECT_EQ(storedClasses(), "10347:周老师;");
}

TEST_F(ClassContactStoreTest, AFailingWriteInALaterClassLeavesTheOldTables) {
    logIn("1001", "1");
    storeClasses(Json::array({teacherClass(1, "王")}));
    // Refuses member rows for group 10342 and lets other groups through, so a write can succeed
    // for one class and then break at the next.
    ASSERT_TRUE(SqliteDataManager::sharedInstance().execSql(
        "CREATE TRIGGER refuseClassTwo BEFORE INSERT ON contactGroupMemeberTable WHEN NEW.groupId = '10342' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    // Class 3 comes first and is accepted before class 2 is refused. Group 10343 must still be
    // absent afterwards, so its rows are undone and the deleted rows of class 1 come back.
    EXPECT_FALSE(ClassContactStore::storeGroupList(
        groupList(Json::array({teacherClass(3, "张"), teacherClass(2, "李")}), 1)));
    EXPECT_EQ(storedClasses(), "10341:李老师,王;");
    // The setting follows the tables: the 1 passed with the refused list is not kept.
    EXPECT_EQ(os::UserDefaults::standard()->integerForKey("KEY_ISOPEN_LATTICE"), 0);
}

TEST_F(ClassContactStoreTest, AClassWithoutMembersStillStoresItsClassRow) {
    logIn("1001", "1");
    EXPECT_TRUE(ClassContactStore::storeGroupList(
        groupList(Json::array({teacherClass(1, "王"), classEntry(2, "空班", Json::array())}))));
    // The class row exists although the class has no members. The group query below still leaves
    // it out, so that query cannot tell whether such a class is stored.
    EXPECT_TRUE(sqliteADO::isExistedGroupWith("10342"));
    EXPECT_EQ(storedMemberRows("10342"), 0u);
    EXPECT_EQ(storedClasses(), "10341:李老师,王;");
}

TEST_F(ClassContactStoreTest, OneClassEntryReplacesThatClassAloneAndAFailedWriteKeepsIt) {
    logIn("1001", "1");
    storeClasses(Json::array({teacherClass(1, "王"), teacherClass(2, "李")}));

    EXPECT_TRUE(ContactViewController::saveIMContactsWith(teacherClass(2, "赵")));
    EXPECT_EQ(storedClasses(), "10341:李老师,王;10342:李老师,赵;");
    // Two rows, not four: the old members of the class are removed before the new ones are added.
    EXPECT_EQ(storedMemberRows("10342"), 2u);

    ASSERT_TRUE(SqliteDataManager::sharedInstance().execSql(
        "CREATE TRIGGER refuseClassTwo BEFORE INSERT ON contactGroupMemeberTable WHEN NEW.groupId = '10342' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(ContactViewController::saveIMContactsWith(teacherClass(2, "孙")));
    // The trigger does not concern class 1. This is refused because the argument is an array,
    // while a single class entry is expected.
    EXPECT_FALSE(ContactViewController::saveIMContactsWith(Json::array({teacherClass(1, "孙")})));
    EXPECT_EQ(storedClasses(), "10341:李老师,王;10342:李老师,赵;");
}

TEST_F(ClassContactStoreTest, ChatIdsCarryTheUserIdAfterTheFirstUnderscore) {
    EXPECT_EQ(ClassContactStore::userIdOfChatId("1034_5001"), "5001");
    // The split is at the first underscore, so later ones stay in the user id. Without an
    // underscore the result is empty, not the whole text.
    EXPECT_EQ(ClassContactStore::userIdOfChatId("1034_50_01"), "50_01");
    EXPECT_EQ(ClassContactStore::userIdOfChatId("10345001"), "");
    EXPECT_EQ(ClassContactStore::chatIdOfUser("5001"), "1034_5001");
    // The class id arrives as text and is too large for 32 bits, yet it must come through digit
    // for digit after the prefix.
    EXPECT_EQ(ClassContactStore::groupIdOfClass({{"classid", "12345678901"}}), "103412345678901");
}

}  // namespace
}  // namespace lumesca::test
