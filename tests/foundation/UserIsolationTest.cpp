/*
 * Runs the same database writes for two users with colliding keys and checks that the second
 * user's work leaves the first user's rows untouched. User 1001 logs in and fills every table of
 * perUserTables, and its rows are printed to one text as a snapshot. User 2002 then repeats the
 * writes and erases with the same keys, after which the snapshot must match to the byte. The
 * writes act on whoever is logged in, so each logIn must come before the calls meant for that
 * user, while the snapshots read the tables directly by user column.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DatabaseFixture.h"
#include "foundation/sqliteADO.h"

namespace lumesca {
namespace {

using nlohmann::json;

// The per-user tables and the column that names the user.
const std::vector<std::pair<const char*, const char*>>& perUserTables() {
    // Each name is pasted unquoted into SQL text, so only fixed identifiers belong here. A table
    // added to this list also needs a write in writeEverything, since the test expects as many
    // filled tables as there are entries.
    static const std::vector<std::pair<const char*, const char*>> tables = {
        {"messageTable", "loginUserId"},
        {"contactGroupTable", "loginUserId"},
        {"contactGroupMemeberTable", "loginUserId"},
        {"historyContactTable", "loginUserId"},
        {"messageReceiveSetTable", "loginUserId"},
        {"selectedAppTable", "userId"},
        {"myAppTable", "userId"},
        {"videoPlayHistoryTable", "userId"},
        {"unCompletedHomeworkTable", "userId"},
        {"homeAndSchoolNoticeUnSendTable", "loginUserId"},
        {"homeAndSchoolHomeworkUnSendTable", "loginUserId"},
        {"homeAndSchoolSendInfoTable", "userId"},
        {"userOperationsTable", "loginUserId"},
        {"userNewMsgTable", "loginUserId"},
        {"chatDeletionTable", "loginUserId"},
    };
    return tables;
}

class UserIsolationTest : public test::DatabaseFixture {
  protected:
    // Every row of the user in every per-user table, as the sqlite3 command line prints them.
    static std::string rowsOf(const std::string& userId) {
        std::string script;
        for (const auto& [table, column] : perUserTables()) {
            // The table name is printed as a row of its own before the table's rows, so equal rows
            // in different tables can't be confused in the snapshot. Ordering by rowid keeps two
            // prints of unchanged data identical. The user id goes into the quotes unescaped, so
            // it must not hold a quote itself.
            script += std::string("SELECT '") + table + "'; SELECT * FROM " + table + " WHERE " + column +
                      " = '" + userId + "' ORDER BY rowid;\n";
        }
        return sqlite3(script);
    }

    static std::size_t tablesWithRowsOf(const std::string& userId) {
        std::size_t count = 0;
        for (const auto& [table, column] : perUserTables()) {
            // The query prints 1 or 0 and a line end. The comparison binds tighter than +=, so a
            // table with at least one row adds 1, however many rows it has.
            count += sqlite3(std::string("SELECT count(*) > 0 FROM ") + table + " WHERE " + column + " = '" +
                             userId + "';") == "1\n";
        }
        return count;
    }

    // Every write, with the same keys whoever is logged in.
    static void writeEverything(const std::string& userId) {
        // Both messages have to exist before the updates by id below, which change message 1's
        // status and message 2's URL and time title.
        for (const char* id : {"1", "2"}) {
            ADTChatMessage message;
            message.m_idInDB = id;
            message.m_chatId = "c";
            message.m_messageStatus = ChatMessageStatus::Unread;
            EXPECT_TRUE(sqliteADO::insertMessage(message));
        }
        EXPECT_TRUE(sqliteADO::insertAskAtInfo({{"type", 4}, {"type_id", "q"}}));
        EXPECT_TRUE(sqliteADO::updateMsgStatusTo_withCid(ChatMessageStatus::Read, "1"));
        EXPECT_TRUE(sqliteADO::updateMsgUrlWith_withCid("http://p.test/" + userId, "2"));
        EXPECT_TRUE(sqliteADO::updateTimeTitleState_withCid(0, "2"));
        EXPECT_TRUE(sqliteADO::updateAllHomeworkMsgStateTo(ChatMessageStatus::Read));

        const json members = json::array({{{"userid", userId}, {"name", "me"}, {"type", "2"}},
                                          {{"userid", 2}, {"name", "other"}, {"type", "1"}}});
        EXPECT_TRUE(sqliteADO::saveContactToDB_withGroupID(members, "10345"));
        // Texts that carry the user id, here and below, make the two users' rows differ. If one
        // user's write replaced the other's row under the same key, the snapshot would change.
        EXPECT_TRUE(sqliteADO::saveGroupToDB({{"classid", 5}, {"name", "class of " + userId}}));
        EXPECT_TRUE(database().updataContactLoginType_withID("1", "1034_2"));
        ADTIMContacter recent;
        recent.m_strId = "1034_2";
        recent.m_strName = "recent of " + userId;
        EXPECT_TRUE(sqliteADO::insertHistoryContactWith(recent));
        EXPECT_TRUE(database().updateGroupMsgTip_withGroupId(2, "10345"));
        // The closing check that the group's top level is still 1 for user 1001 rests on this
        // call.
        EXPECT_TRUE(database().updateGroupToNeedTop("10345"));

        EXPECT_TRUE(sqliteADO::addDefaultFun());
        EXPECT_TRUE(sqliteADO::addAnApp("5"));
        EXPECT_TRUE(database().insertApp({{"id", "a1"}, {"name", "app of " + userId}}));
        EXPECT_TRUE(database().updateAppLink({{"id", "a1"}, {"link", "http://l.test/" + userId}}));
        EXPECT_TRUE(
            sqliteADO::insertPlayHistory_WithCover_WithTitle_WithTime("v1", "c", "video of " + userId, "1"));
        EXPECT_TRUE(sqliteADO::saveUnCompletedHomework_WithStudentId_WithQuestionId("{}", "s1", "q1"));
        EXPECT_TRUE(database().saveUnsendNotice({{"content", "notice of " + userId}}));
        EXPECT_TRUE(database().saveUnsendHomework({{"content", "homework of " + userId}}));

        HomeAndSchoolSendInfoDTO recipients;
        recipients.sendType = "ZY";
        recipients.userIds = userId;
        // The delete comes before the save. The other way round it would remove the new row and
        // leave homeAndSchoolSendInfoTable empty for this user.
        EXPECT_TRUE(sqliteADO::deleteHomeAndSchoolSendInfoTable("ZY"));
        EXPECT_TRUE(sqliteADO::saveHomeAndSchoolSendInfo(recipients));
        EXPECT_TRUE(database().updateUserOperation("call"));
        NewMsgModel seen;
        seen.strType = "1";
        seen.strClassId = "5";
        seen.strId = userId;
        EXPECT_TRUE(database().updateNewMsg(seen));
        // The messages inserted above belong to chat c, so a deletion in chat d leaves them in
        // place.
        EXPECT_TRUE(database().deleteMessagesKeepingDeletion({"d", 0, 0, 9}));
    }

    // Every clearing and deleting write, with the same keys.
    static void eraseEverything() {
        // Updates come before deletes, and deletes by a single key before the wider ones. Once
        // chat c is emptied, the status change and the delete of message 2 would have no row left
        // to act on and would prove nothing.
        EXPECT_TRUE(sqliteADO::updateMsgStatusTo_withChatid(ChatMessageStatus::Read, "c"));
        EXPECT_TRUE(sqliteADO::deleteAnMsgWith("2"));
        EXPECT_TRUE(sqliteADO::deleteAllMessagesWith("c"));
        EXPECT_TRUE(database().updateGroupToNormal("10345"));
        // One group's contacts are cleared first, then the whole contact table, so that both forms
        // run against the same keys as the other user's rows.
        EXPECT_TRUE(sqliteADO::clearContactTableWithGroupId("10345"));
        EXPECT_TRUE(sqliteADO::clearGroupTableWithGroupId("10345"));
        EXPECT_TRUE(sqliteADO::clearContactTable());
        ADTIMContacter recent;
        recent.m_strId = "1034_2";
        EXPECT_TRUE(sqliteADO::deleteHistoryContactWith(recent));
        EXPECT_TRUE(database().deleteGroupMsgTip("10345"));
        EXPECT_TRUE(sqliteADO::deleteAnApp("我的日志"));
        EXPECT_TRUE(database().deleteApp("a1"));
        EXPECT_TRUE(sqliteADO::deleteVideoHistoryWith("v1"));
        EXPECT_TRUE(sqliteADO::deleteRecordWith("q1"));
        EXPECT_TRUE(database().deleteNotice());
        EXPECT_TRUE(database().deleteHomework());
        EXPECT_TRUE(sqliteADO::deleteHomeAndSchoolSendInfoTable("ZY"));
        EXPECT_TRUE(database().clearUserOperations());
        EXPECT_TRUE(database().deleteMessagesKeepingDeletion({"c", 0, 2, 2}));
        // This call is given its user instead of relying on the login. The id is written in, so
        // the helper suits only a test that erases as user 2002. The range is the one
        // writeEverything recorded for chat d.
        EXPECT_TRUE(database().markChatDeletionFinishedInKitOfUser("2002", {"d", 0, 0, 9}));
    }
};

TEST_F(UserIsolationTest, OneUsersWritesNeverReachAnotherUsersRows) {
    logIn("1001");
    writeEverything("1001");
    // Without this fatal check, a table that user 1001 never filled would compare equal before and
    // after, and its isolation would go untested.
    ASSERT_EQ(tablesWithRowsOf("1001"), perUserTables().size());
    const std::string before = rowsOf("1001");

    logIn("2002");
    writeEverything("2002");
    // Counted before the erasing starts: user 2002 must have gained rows of its own in every
    // table, not merely changed those of user 1001.
    EXPECT_EQ(tablesWithRowsOf("2002"), perUserTables().size());
    eraseEverything();

    EXPECT_EQ(rowsOf("1001"), before);
    logIn("1001");
    // User 2002 has cleared group 10345 and set it back to normal, so one group at top level 1
    // shows that user 1001 still reads its own row.
    EXPECT_EQ(sqliteADO::queryAllGroupFromDB().size(), 1u);
    EXPECT_EQ(database().topLevel("10345"), 1);
}

}  // namespace
}  // namespace lumesca
