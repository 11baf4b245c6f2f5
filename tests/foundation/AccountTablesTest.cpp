/*
 * Checks how sqliteADO stores accounts, children, login replies and saved logins in the local
 * database. Each test writes through the static calls, then reads back through the matching query
 * or, where the stored form itself matters, runs raw SQL with the fixture's sqlite3 helper. The
 * steps inside a test build on each other: later expectations depend on the rows, and in the
 * account test on the logged-in user, left by earlier ones. Values with single quotes run through
 * several tests, since they must survive being written to SQL.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DatabaseFixture.h"
#include "foundation/sqliteADO.h"

namespace lumesca {
namespace {

using nlohmann::json;

// The avatar address is built from the id, so "c1" gives one ending in c1.png. That lets a
// read-back show which child a row came from.
LoginUserChildrenInfoDTO childRecord(std::string id, std::string name, std::string parentId) {
    LoginUserChildrenInfoDTO record;
    record.childrenId = std::move(id);
    record.childrenName = std::move(name);
    record.parentId = std::move(parentId);
    record.childHeadImgUrl = "http://h.test/" + record.childrenId + ".png";
    record.kindred = "父亲";
    record.gradename = "三年级";
    return record;
}

class AccountTablesTest : public test::DatabaseFixture {};

TEST_F(AccountTablesTest, EachAccountIsKeptOnceAsTheNewestRowForEveryUserOfTheDevice) {
    logIn("1001");
    ASSERT_TRUE(sqliteADO::insertUserTB_withPassword_withUserId_withUserType("teacher", "pw1", "1001", "1"));
    logIn("2002", kParent);
    ASSERT_TRUE(sqliteADO::insertUserTB_withPassword_withUserId_withUserType("parent", "", "2002", "3"));
    logIn("1001");
    // Saving 1001 again replaces its row instead of adding one. The new row goes to the end, which
    // is why the teacher follows the parent below and carries pw2.
    ASSERT_TRUE(sqliteADO::insertUserTB_withPassword_withUserId_withUserType("teacher", "pw2", "1001", "1"));

    const auto accounts = sqliteADO::queryAllUser();
    ASSERT_TRUE(accounts);
    // No head image is passed to the insert, yet both rows must come back with one.
    EXPECT_EQ(*accounts, json::parse(R"([
        {"userName": "parent", "passWord": "", "userId": "2002", "userType": "3", "headUrl": "http://a.test/me.png"},
        {"userName": "teacher", "passWord": "pw2", "userId": "1001", "userType": "1",
         "headUrl": "http://a.test/me.png"}])"));

    // The password update takes only a password and a name. The row still moves from 1001 to 1009,
    // so the login made just before it decides the stored user id.
    logIn("1009");
    ASSERT_TRUE(sqliteADO::updateUserWithPassword_withName("new'pw", "teacher"));
    EXPECT_EQ(sqlite3("SELECT userName, passWord, userId FROM userTable ORDER BY ID;"),
              "parent||2002\nteacher|new'pw|1009\n");
    ASSERT_TRUE(sqliteADO::deleteUserWithName("parent"));
    // The rename must look for 1009, because the password update above already changed the row's
    // id.
    ASSERT_TRUE(sqliteADO::updateUserWithName_withUserId("renamed", "1009"));
    EXPECT_EQ(sqlite3("SELECT userName FROM userTable;"), "renamed\n");
    ASSERT_TRUE(sqliteADO::deleteAllUser());
    // An emptied table gives an empty array, which differs from an optional without a value.
    EXPECT_EQ(sqliteADO::queryAllUser(), json::array());
}

TEST_F(AccountTablesTest, ChildrenAreKeptPerParentAndRenamedByAllowedColumnsOnly) {
    ASSERT_TRUE(sqliteADO::saveUserChildrenInfo(childRecord("c1", "大宝", "p1")));
    ASSERT_TRUE(sqliteADO::saveUserChildrenInfo(childRecord("c2", "二宝", "p1")));
    // The same child id under a second parent must be a separate row, untouched by the rename and
    // the delete for p1.
    ASSERT_TRUE(sqliteADO::saveUserChildrenInfo(childRecord("c1", "别人家", "p2")));

    ASSERT_TRUE(sqliteADO::modifyUserChildrenInfo_ParentId_lineNameStr_lineValueStr("c1", "p1",
                                                                                    "childrenName", "小'宝"));
    // The two id columns are real fields but are refused, since they identify the row. Text that
    // is more than a bare column name and an unknown name are refused as well.
    for (const char* column : {"parentId", "childrenId", "childrenName = 'x' --", "nope"}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(
            sqliteADO::modifyUserChildrenInfo_ParentId_lineNameStr_lineValueStr("c1", "p1", column, "x"));
    }

    const auto children = sqliteADO::queryUserChildrenInfo("p1");
    ASSERT_EQ(children.size(), 2u);
    // The renamed child still comes first, so the update changes the row in place.
    EXPECT_EQ(children[0]->childrenName, "小'宝");
    EXPECT_EQ(children[0]->childHeadImgUrl, "http://h.test/c1.png");
    EXPECT_EQ(children[0]->kindred, "父亲");
    EXPECT_EQ(children[0]->gradename, "三年级");
    EXPECT_EQ(children[1]->childrenName, "二宝");
    EXPECT_EQ(sqliteADO::queryUserChildrenInfo("p2")[0]->childrenName, "别人家");
    EXPECT_TRUE(sqliteADO::queryUserChildrenInfo("p3").empty());

    ASSERT_TRUE(sqliteADO::deleteUserChildrenInfo("p1"));
    EXPECT_TRUE(sqliteADO::queryUserChildrenInfo("p1").empty());
    EXPECT_EQ(sqliteADO::queryUserChildrenInfo("p2").size(), 1u);
}

TEST_F(AccountTablesTest, ALoginReplyKeepsItsQuotesInTheStoredFormAndReadsThemBack) {
    // An unknown user yields an object with empty fields, so the result can be dereferenced
    // without a check.
    EXPECT_EQ(sqliteADO::queryLoginUserReturnInfo("7")->userName, "");
    LoginReturnInfoDTO reply;
    reply.userId = "7";
    reply.userName = "O'Neil's";
    reply.token = "t";
    ASSERT_TRUE(sqliteADO::saveLoginUserReturnInfo(reply));
    // Each single quote is stored as the text \singlequote. The last s in the expected value is
    // the one that ends O'Neil's.
    EXPECT_EQ(sqlite3("SELECT userName FROM userLoginReturnInfoTable;"),
              "O\\singlequoteNeil\\singlequotes\n");
    EXPECT_EQ(sqliteADO::queryLoginUserReturnInfo("7")->userName, "O'Neil's");
    EXPECT_EQ(sqliteADO::queryLoginUserReturnInfo("7")->token, "t");

    ASSERT_TRUE(sqliteADO::modifyLoginUserReturnInfo_lineNameStr_lineValueStr("7", "userName", "D'Arcy"));
    // The user id is the lookup key and cannot be changed through the column update.
    EXPECT_FALSE(sqliteADO::modifyLoginUserReturnInfo_lineNameStr_lineValueStr("7", "userId", "8"));
    EXPECT_EQ(sqliteADO::queryLoginUserReturnInfo("7")->userName, "D'Arcy");
    ASSERT_TRUE(sqliteADO::deleteLoginuserreturnInfo("7"));
    EXPECT_EQ(sqliteADO::queryLoginUserReturnInfo("7")->userId, "");
}

TEST_F(AccountTablesTest, ASavedLoginReadsBackItsLastRow) {
    AutoLoginInfoDTO saved;
    saved.userId = "7";
    saved.userName = "teacher";
    saved.password = "old";
    saved.isAutoLogin = "1";
    ASSERT_TRUE(sqliteADO::saveUserAutoLoginInfo(saved));
    saved.password = "new";
    // Two saves for user 7 must read back as the later one, with password "new".
    ASSERT_TRUE(sqliteADO::saveUserAutoLoginInfo(saved));
    EXPECT_EQ(sqliteADO::queryUserAutoLoginInfo("7")->password, "new");

    ASSERT_TRUE(sqliteADO::modifyUserAutoLoginInfo_lineNameStr_lineValueStr("7", "isAutoLogin", "0"));
    // A valid column name inside a longer expression is still refused, and the "0" written above
    // stays.
    EXPECT_FALSE(sqliteADO::modifyUserAutoLoginInfo_lineNameStr_lineValueStr("7", "userId = userId", "0"));
    EXPECT_EQ(sqliteADO::queryUserAutoLoginInfo("7")->isAutoLogin, "0");
    ASSERT_TRUE(sqliteADO::deleteUserAutoLoginInfo("7"));
    const auto none = sqliteADO::queryUserAutoLoginInfo("7");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->userName, "");
}

}  // namespace
}  // namespace lumesca
