/*
 * Exercises the local tables behind the app list, video history, unfinished answers, unsent
 * drafts, last recipients, use counts and seen items. Some calls are static on sqliteADO and
 * others go through the fixture's database() object, and both work on behalf of the user logged in
 * during set-up. Most tests save the same key twice and then check whether the second save
 * replaced, moved or counted up the first. Numbers handed in as JSON often come back as text, so
 * the expected types matter as much as the values.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DatabaseFixture.h"
#include "foundation/sqliteADO.h"

namespace lumesca {
namespace {

using nlohmann::json;

// Logs in user 1001 before each test, after the base fixture has done its own set-up. Stored apps
// and notice drafts are expected to carry that id without the test passing it.
class AppAndRecipientTablesTest : public test::DatabaseFixture {
  protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        logIn("1001");
    }
};

TEST_F(AppAndRecipientTablesTest, DefaultFunctionsAreAddedOnceAndShownOnesListed) {
    ASSERT_TRUE(sqliteADO::addDefaultFun());
    // The second call must add nothing: seven functions remain, of which the four marked as added
    // are listed.
    ASSERT_TRUE(sqliteADO::addDefaultFun());
    EXPECT_EQ(sqliteADO::queryAllApps().size(), 7u);
    EXPECT_EQ(sqliteADO::queryAllAddedApps(), json::parse(R"([
        {"funId": "1", "name": "我的日志", "isAdd": "1"}, {"funId": "2", "name": "我的相册", "isAdd": "1"},
        {"funId": "3", "name": "我的微博", "isAdd": "1"}, {"funId": "4", "name": "我的求助", "isAdd": "1"}])"));

    EXPECT_FALSE(sqliteADO::isSaveInDBWith("通讯录"));
    // Function 6 is already one of the seven rows but does not count as saved until it is added.
    // Afterwards it can be found by its name or by its id.
    ASSERT_TRUE(sqliteADO::addAnApp("6"));
    EXPECT_TRUE(sqliteADO::isSaveInDBWith("通讯录"));
    EXPECT_TRUE(sqliteADO::isSaveInDBWith("6"));
    ASSERT_TRUE(sqliteADO::deleteAnApp("通讯录"));
    // Deleting by name removes the row itself, taking the count from seven to six, rather than
    // only clearing its added mark.
    EXPECT_EQ(sqliteADO::queryAllApps().size(), 6u);
}

TEST_F(AppAndRecipientTablesTest, AddedAppsRoundTripUnderTheirColumnNames) {
    json app = {{"id", "a1"}, {"name", "O'Reilly 书店"}, {"link", "http://old"}, {"sort_no", 3}};
    ASSERT_TRUE(database().insertApp(app));
    EXPECT_TRUE(database().isInserted("a1"));
    // The new link holds both quotes and an equals sign, and must come back unchanged.
    ASSERT_TRUE(database().updateAppLink({{"id", "a1"}, {"link", "http://new?a='1'"}}));

    const auto apps = database().allInsertedApp();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]["name"], "O'Reilly 书店");
    EXPECT_EQ(apps[0]["link"], "http://new?a='1'");
    // The number 3 was inserted, but columns are read back as text.
    EXPECT_EQ(apps[0]["sort_no"], "3");
    EXPECT_EQ(apps[0]["appAuth"], "");
    EXPECT_EQ(apps[0]["userId"], "1001");
    // The insert supplied four values, yet the row has 25 keys. Unset columns such as appAuth are
    // present as empty strings, so readers need not test for a missing key.
    EXPECT_EQ(apps[0].size(), 25u);
    ASSERT_TRUE(database().deleteApp("a1"));
    EXPECT_FALSE(database().isInserted("a1"));
}

TEST_F(AppAndRecipientTablesTest, AWatchedVideoIsKeptOnceWithoutQuotesInItsTitle) {
    ASSERT_TRUE(
        sqliteADO::insertPlayHistory_WithCover_WithTitle_WithTime("v1", "c.png", "Tom's 'best'", "10"));
    ASSERT_TRUE(sqliteADO::insertPlayHistory_WithCover_WithTitle_WithTime("v2", "d.png", "Two", "20"));
    // Watching v1 again replaces its row and moves it behind v2 with the new time. Single quotes
    // are dropped from the title here, not escaped: Tom's 'best' is listed as Toms best.
    ASSERT_TRUE(
        sqliteADO::insertPlayHistory_WithCover_WithTitle_WithTime("v1", "c.png", "Tom's 'best'", "30"));
    EXPECT_EQ(sqliteADO::queryAllVideoHistory(), json::parse(R"([
        {"videoId": "v2", "cover": "d.png", "videoTitle": "Two", "playTime": "20"},
        {"videoId": "v1", "cover": "c.png", "videoTitle": "Toms best", "playTime": "30"}])"));
    ASSERT_TRUE(sqliteADO::deleteVideoHistoryWith("v2"));
    EXPECT_EQ(sqliteADO::queryAllVideoHistory().size(), 1u);
}

TEST_F(AppAndRecipientTablesTest, UnfinishedAnswersAndDraftsAreReplacedOnSave) {
    // The save takes the student before the question, while the query takes the question first.
    // Both are strings, so swapped arguments would compile without complaint.
    ASSERT_TRUE(sqliteADO::saveUnCompletedHomework_WithStudentId_WithQuestionId(R"({"a": 1})", "s1", "q1"));
    ASSERT_TRUE(
        sqliteADO::saveUnCompletedHomework_WithStudentId_WithQuestionId(R"({"a": "it's"})", "s1", "q1"));
    EXPECT_EQ(sqliteADO::unCompletedHomeworkWith_WithStudentId("q1", "s1"), json({{"a", "it's"}}));
    EXPECT_EQ(sqliteADO::unCompletedHomeworkWith_WithStudentId("q1", "s2"), std::nullopt);
    // Text that is not JSON can be saved, but reading it gives no value instead of an error.
    ASSERT_TRUE(sqliteADO::saveUnCompletedHomework_WithStudentId_WithQuestionId("not json", "s1", "q2"));
    EXPECT_EQ(sqliteADO::unCompletedHomeworkWith_WithStudentId("q2", "s1"), std::nullopt);
    ASSERT_TRUE(sqliteADO::deleteRecordWith("q1"));
    EXPECT_EQ(sqliteADO::unCompletedHomeworkWith_WithStudentId("q1", "s1"), std::nullopt);

    EXPECT_EQ(database().queryUnSendNoticeInfo(), std::nullopt);
    ASSERT_TRUE(database().saveUnsendNotice({{"content", "first"}, {"groupIds", "1,2"}}));
    // The second draft replaces the whole first one. It has no groupIds, so the earlier "1,2" must
    // not show through.
    ASSERT_TRUE(database().saveUnsendNotice({{"content", "second"}, {"aduioDuration", 12}}));
    const auto notice = database().queryUnSendNoticeInfo();
    ASSERT_TRUE(notice);
    EXPECT_EQ((*notice)["content"], "second");
    EXPECT_EQ((*notice)["groupIds"], "");
    EXPECT_EQ((*notice)["aduioDuration"], "12");
    EXPECT_EQ((*notice)["loginUserId"], "1001");
    EXPECT_EQ((*notice)["isSaveMsg"], "1");
    // Nine keys are present although only two were given; the rest are filled in or left empty.
    EXPECT_EQ(notice->size(), 9u);
    EXPECT_EQ(sqlite3("SELECT count(*) FROM homeAndSchoolNoticeUnSendTable;"), "1\n");

    ASSERT_TRUE(database().saveUnsendHomework({{"subjectname", "语文"}, {"content", "作业"}}));
    EXPECT_EQ((*database().queryUnSendHomeworkInfo())["subjectname"], "语文");
    ASSERT_TRUE(database().deleteHomework());
    // With the draft deleted, the query returns no value, as it does for a user who has not saved
    // one.
    EXPECT_EQ(database().queryUnSendHomeworkInfo(), std::nullopt);
}

TEST_F(AppAndRecipientTablesTest, LastRecipientsAreKeptPerSendKind) {
    const auto unused = sqliteADO::queryHomeAndSchoolSendInfo("ZY");
    // A send kind that has no row yet gives an object with empty fields, not a null pointer.
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(unused->userIds, "");

    HomeAndSchoolSendInfoDTO homework;
    homework.sendType = "ZY";
    homework.userIds = "1,2";
    homework.userNames = "王'一, 李二";
    homework.subjectiveName = "语文";
    homework.subjectiveId = "3";
    HomeAndSchoolSendInfoDTO notice;
    notice.sendType = "TZ";
    notice.classroomIds = "7";
    for (const auto* info : {&homework, &notice}) {
        // The old row of a kind is deleted before the new one is saved. The delete is limited to
        // its kind, so replacing ZY later leaves TZ as it was.
        ASSERT_TRUE(sqliteADO::deleteHomeAndSchoolSendInfoTable(info->sendType));
        ASSERT_TRUE(sqliteADO::saveHomeAndSchoolSendInfo(*info));
    }
    homework.userIds = "3";
    ASSERT_TRUE(sqliteADO::deleteHomeAndSchoolSendInfoTable("ZY"));
    ASSERT_TRUE(sqliteADO::saveHomeAndSchoolSendInfo(homework));

    const auto restored = sqliteADO::queryHomeAndSchoolSendInfo("ZY");
    EXPECT_EQ(restored->userIds, "3");
    EXPECT_EQ(restored->userNames, "王'一, 李二");
    EXPECT_EQ(restored->subjectiveId, "3");
    EXPECT_EQ(sqliteADO::queryHomeAndSchoolSendInfo("TZ")->classroomIds, "7");
}

TEST_F(AppAndRecipientTablesTest, UseCountsGrowByOneAndSeenItemsAreReplaced) {
    ASSERT_TRUE(database().updateUserOperation("call"));
    ASSERT_TRUE(database().updateUserOperation("call"));
    ASSERT_TRUE(database().updateUserOperation("sms"));
    // Each call adds one to its operation's count, and the counts come back as numbers: two for
    // call, one for sms.
    EXPECT_EQ(database().selectAllOperation(), json::parse(R"([{"call": 2}, {"sms": 1}])"));
    ASSERT_TRUE(database().clearUserOperations());
    EXPECT_EQ(database().selectAllOperation(), json::array());

    NewMsgModel seen;
    seen.strType = "1";
    seen.strClassId = "31";
    seen.strId = "100";
    ASSERT_TRUE(database().updateNewMsg(seen));
    // Type and class together form the key. Id 120 therefore replaces 100 for type 1 in class 31,
    // while type 2 in the same class gets a row of its own, making two in total.
    seen.strId = "120";
    ASSERT_TRUE(database().updateNewMsg(seen));
    seen.strType = "2";
    seen.strId = "7";
    ASSERT_TRUE(database().updateNewMsg(seen));

    const auto stored = database().getNewMsg_ClassId("1", "31");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->strId, "120");
    // The class exists but the type does not, so there is no match.
    EXPECT_EQ(database().getNewMsg_ClassId("3", "31"), std::nullopt);
    const auto all = database().getNewMsgAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].strType, "2");
    EXPECT_EQ(all[1].strId, "7");
}

}  // namespace
}  // namespace lumesca
