/*
 * Exercises the storage of chat messages through two entry points on one database: database(),
 * whose insert keeps the label fields as given, and sqliteADO, whose insert works them out and
 * writes them back into the message. A test builds rows with storedChatMessage, stores them, and
 * checks them through the queries or straight from the table with sqlite3. The logged-in user is
 * shared state that decides whose rows a call reads or changes, so logIn has to come before the
 * calls meant for that account. The clock starts at 21:07:09 on 2016-05-04, and tests advance it
 * by seconds.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DatabaseFixture.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/sqliteADO.h"

namespace lumesca {
namespace {

// Rows built here are unread and share one fixed time, so a test that depends on time order has to
// set m_strTime before storing.
std::shared_ptr<ADTChatMessage> storedChatMessage(std::string id, std::string chatId, int contentType = 1,
                                                  int status = ChatMessageStatus::Unread) {
    auto message = std::make_shared<ADTChatMessage>();
    message->m_idInDB = std::move(id);
    message->m_chatId = std::move(chatId);
    message->m_contentType = contentType;
    message->m_messageStatus = status;
    message->m_strTime = "2016-05-04 21:00:00";
    return message;
}

// An absent result and an empty one both come out as an empty list; a test that must tell them
// apart compares the optional itself with std::nullopt.
std::vector<std::string> messageIdsOf(const std::optional<ChatMessages>& messages) {
    std::vector<std::string> ids;
    for (const auto& message : messages.value_or(ChatMessages())) {
        ids.push_back(message->m_idInDB);
    }
    return ids;
}

using Ids = std::vector<std::string>;

class MessageTableTest : public test::DatabaseFixture {
  protected:
    // The base SetUp runs first because the login needs the prepared database, and rows are stored
    // under the user logged in here.
    void SetUp() override {
        DatabaseFixture::SetUp();
        logIn("1001");
    }

    // A failed ASSERT_TRUE leaves only this helper, not the test that called it; the id in the
    // message tells which row was refused.
    static void store(const std::shared_ptr<ADTChatMessage>& message) {
        ASSERT_TRUE(database().insertMessage(*message)) << message->m_idInDB;
    }
};

// The values are picked to break careless storage: the id is 2^53 + 1, which a double would round
// to 9007199254740992, the body would end a quoted SQL string early, and the underscore in the
// chat id is a wildcard in a LIKE pattern.
TEST_F(MessageTableTest, EveryStoredFieldReadsBackAsWrittenQuotesAndWildcardsIncluded) {
    ADTChatMessage message;
    message.m_idInDB = "9007199254740993";
    message.m_chatId = "1034_7";
    message.m_strOppositeSideName = "O'Brien";
    message.m_strMessageBody = "it's 'quoted'; DROP TABLE messageTable; -- 100% _x_ \\n";
    message.m_isFromSelf = 1;
    message.m_messageStatus = ChatMessageStatus::Sent;
    message.m_strTime = "2016-05-04 20:59:59";
    message.m_oppositeChaterId = "1034_7";
    message.m_contentType = ChatContentType::Audio;
    message.m_chatType = 0;
    message.m_strMediaPath = "http://v.test/a'b.spx";
    message.m_duration = 31;
    message.m_timeLabState = 1;
    message.m_strBelongToDuration = "2016-05-04 21:0";
    message.m_msgid = "m-1";
    message.m_strFileId = "f-1";
    ASSERT_TRUE(database().insertMessage(message));

    const auto read = database().queryAllMessagesWithChatId("1034_7");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    const ADTChatMessage& back = *read->front();
    EXPECT_EQ(back.m_idInDB, message.m_idInDB);
    EXPECT_EQ(back.m_strOppositeSideName, message.m_strOppositeSideName);
    EXPECT_EQ(back.m_strMessageBody, message.m_strMessageBody);
    EXPECT_EQ(back.m_isFromSelf, 1);
    EXPECT_EQ(back.m_messageStatus, ChatMessageStatus::Sent);
    EXPECT_EQ(back.m_strTime, message.m_strTime);
    EXPECT_EQ(back.m_oppositeChaterId, message.m_oppositeChaterId);
    EXPECT_EQ(back.m_contentType, ChatContentType::Audio);
    EXPECT_EQ(back.m_strMediaPath, message.m_strMediaPath);
    EXPECT_EQ(back.m_duration, 31);
    EXPECT_EQ(back.m_timeLabState, 1);
    EXPECT_EQ(back.m_strBelongToDuration, message.m_strBelongToDuration);
    EXPECT_EQ(back.m_msgid, "m-1");
    EXPECT_EQ(back.m_strFileId, "f-1");
    // This flag is not among the values set above; a message that was read back has it off.
    EXPECT_FALSE(back.m_isInsertLastSection);
    // Reading the table directly shows that the quoted body ran no statement of its own: the table
    // still exists, holds one row, and that row belongs to user 1001. Columns are parted by a bar
    // and rows by a line break.
    EXPECT_EQ(sqlite3("SELECT count(*) FROM messageTable; SELECT loginUserId, isNeedTop FROM messageTable;"),
              "1\n1001|0\n");
}

TEST_F(MessageTableTest, TheFirstMessageOfEachMinuteBucketGetsTheTimeLabel) {
    // 21:07:09 and 21:07:19 fall in the bucket ending in 21:8, and so does 21:08:00; 21:08:01 starts 21:9.
    struct Step {
        // Seconds since the step before, not since the start: 0, 10, 41 and 1 lead to 21:07:09,
        // 21:07:19, 21:08:00 and 21:08:01.
        double advance;
        const char* bucket;
        int label;
    };
    const std::vector<Step> steps = {{0, "2016-05-04 21:8", 1},
                                     {10, "2016-05-04 21:8", 0},
                                     {41, "2016-05-04 21:8", 0},
                                     {1, "2016-05-04 21:9", 1}};
    int id = 0;
    for (const auto& step : steps) {
        clock().advance(step.advance);
        SCOPED_TRACE(LocalTimeUtil::getCurrentTime());
        auto message = storedChatMessage(std::to_string(++id), "c");
        message->m_strTime = LocalTimeUtil::getCurrentTime();
        // The insert fills in the bucket and label of the message passed to it, which is why both
        // can be checked without a query.
        ASSERT_TRUE(sqliteADO::insertMessage(*message));
        EXPECT_EQ(message->m_strBelongToDuration, step.bucket);
        EXPECT_EQ(message->m_timeLabState, step.label);
    }
    std::string bucket;
    // Here true goes with a bucket that already has its label, as 21:8 got in the first step, and
    // false with one that has none yet, as 21:10. The bucket is written out in both cases.
    EXPECT_TRUE(LocalTimeUtil::isShowTimeLabel_belongToTime("2016-05-04 21:08:00", &bucket));
    EXPECT_EQ(bucket, "2016-05-04 21:8");
    EXPECT_FALSE(LocalTimeUtil::isShowTimeLabel_belongToTime("2016-05-04 21:09:01", &bucket));
    EXPECT_EQ(bucket, "2016-05-04 21:10");

    // A message stored now that was written in another minute takes that minute's bucket, and so its line.
    auto late = storedChatMessage(std::to_string(++id), "c");
    late->m_strTime = "2016-05-03 08:15:30";
    ASSERT_TRUE(sqliteADO::insertMessage(*late));
    // Seconds past the full minute round up, so 08:15:30 gives minute 16, while the hour keeps its
    // leading zero from the written time.
    EXPECT_EQ(late->m_strBelongToDuration, "2016-05-03 08:16");
    EXPECT_EQ(late->m_timeLabState, 1);

    // Another user's labels do not count.
    logIn("2002");
    auto other = storedChatMessage("1", "c");
    ASSERT_TRUE(sqliteADO::insertMessage(*other));
    EXPECT_EQ(other->m_timeLabState, 1);
}

TEST_F(MessageTableTest, ConversationsShowOnlyChatContentInTimeOrder) {
    // Stored first and with the lowest id of its conversation, but written half an hour after the
    // rest, so neither storing order nor id order can pass for time order.
    auto late = storedChatMessage("10", "c", ChatContentType::Text);
    late->m_strTime = "2016-05-04 21:30:00";
    store(late);
    store(storedChatMessage("11", "c", ChatContentType::Audio));
    store(storedChatMessage("12", "c", ChatContentType::Picture));
    store(storedChatMessage("13", "c", ChatContentType::Location));
    store(storedChatMessage("14", "c", ChatContentType::Homework));
    // The invitation shares the table with the chat messages, so it shows up in the total below
    // but not in the conversations.
    ASSERT_TRUE(sqliteADO::insertAskAtInfo({{"type", 4}, {"type_id", "q1"}}));
    store(storedChatMessage("5", "d", ChatContentType::Text));
    store(storedChatMessage("99", "e", ChatContentType::Homework));

    EXPECT_EQ(messageIdsOf(database().queryAllMessagesWithChatId("c")), (Ids{"11", "12", "13", "10"}));
    // The last is the newest by the time it was written, as the conversation shows it, not the highest id.
    EXPECT_EQ(database().queryFinalMessageWithChatId_withContentType("c", 1)->m_idInDB, "10");
    // No stored row has content type 99, yet the answer is the same as for 1: the argument does
    // not narrow the search.
    EXPECT_EQ(database().queryFinalMessageWithChatId_withContentType("c", 99)->m_idInDB, "10");
    // This conversation holds nothing but homework, so it has no final message to show.
    EXPECT_EQ(sqliteADO::queryFinalMessageWithChatId("e"), nullptr);

    auto last = messageIdsOf(database().queryCellChatLastMsg(0));
    // Only the set of last messages matters here, one for each conversation with chat content, so
    // their order is evened out before comparing.
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (Ids{"10", "5"}));

    // The count for a conversation includes its homework: 10, 11, 12, 13 and 14 make five, though
    // only four of them are shown.
    EXPECT_EQ(database().numOfUnreadedMessageWithMsg(storedChatMessage("", "c").get()), 5);
    EXPECT_EQ(database().numOfUnreadedMessageWithMsg(nullptr), 0);
    // All stored rows but the invitation count: five in c, one in d and one in e.
    EXPECT_EQ(database().numOfUnreadedMessage(), 7);
    EXPECT_EQ(database().numOfUnreadHomeworkNoti(), 2);
    // The argument selects a kind of row: 0 takes all eight, 4 the two homework rows, 8 the five
    // rows of chat content, and 5 gives no result at all instead of an empty one.
    EXPECT_EQ(database().queryAllMessages(0)->size(), 8u);
    EXPECT_EQ(messageIdsOf(database().queryAllMessages(4)), (Ids{"14", "99"}));
    EXPECT_EQ(database().queryAllMessages(8)->size(), 5u);
    EXPECT_EQ(database().queryAllMessages(5), std::nullopt);
}

TEST_F(MessageTableTest, MarkingAConversationReadChangesOnlyItsUnreadRowsOfTheUser) {
    store(storedChatMessage("1", "c", 1, ChatMessageStatus::Unread));
    store(storedChatMessage("2", "c", 1, ChatMessageStatus::Sent));
    store(storedChatMessage("3", "c", 1, ChatMessageStatus::SendFailed));
    store(storedChatMessage("4", "d", 1, ChatMessageStatus::Unread));
    logIn("2002");
    // The same id and conversation under another user, so an update that left out the user would
    // change this row too.
    store(storedChatMessage("1", "c", 1, ChatMessageStatus::Unread));

    logIn("1001");
    ASSERT_TRUE(sqliteADO::updateMsgStatusTo_withChatid(ChatMessageStatus::Read, "c"));
    // In the table 2 is read, 1 sent, -1 send failed and 3 unread. Only row 1 of user 1001 moved
    // from 3 to 2.
    EXPECT_EQ(sqlite3("SELECT loginUserId, ID, m_messageStatus FROM messageTable ORDER BY loginUserId, ID;"),
              "1001|1|2\n1001|2|1\n1001|3|-1\n1001|4|3\n2002|1|3\n");
}

TEST_F(MessageTableTest, TwoAccountsKeepTheirOwnCopyOfAMessageAndTouchOnlyTheirOwn) {
    store(storedChatMessage("100", "c"));
    // A repeated id fails for the same user and leaves the first row in place, while the other
    // account below can store that id.
    EXPECT_FALSE(database().insertMessage(*storedChatMessage("100", "c")))
        << "one user stores a message once";
    logIn("2002");
    store(storedChatMessage("100", "c"));

    EXPECT_TRUE(sqliteADO::updateMsgStatusTo_withCid(ChatMessageStatus::Read, "100"));
    EXPECT_TRUE(sqliteADO::updateMsgUrlWith_withCid("http://p.test/x.jpg", "100"));
    EXPECT_TRUE(database().updateTimeTitleState_withCid(1, "100"));
    EXPECT_EQ(database().checkTimeTitleStateWtiCid("100"), 1);
    EXPECT_TRUE(sqliteADO::deleteAnMsgWith("100"));
    // With this user's row gone the two readers differ: timeLabelStateWith answers 1 and
    // checkTimeTitleStateWtiCid answers 0. The other account's row has state 0, so the 1 does not
    // come from there.
    EXPECT_EQ(database().timeLabelStateWith("100"), 1);
    EXPECT_EQ(database().checkTimeTitleStateWtiCid("100"), 0);

    // The row left is the first user's, still unread, with no media path and no label, so none of
    // the changes above reached it.
    EXPECT_EQ(
        sqlite3("SELECT loginUserId, ID, m_messageStatus, mediaPath, timeTitleState FROM messageTable;"),
        "1001|100|3||0\n");
}

TEST_F(MessageTableTest, MessageIdsThatAreNotNumbersMatchNothing) {
    store(storedChatMessage("100", "c"));
    store(storedChatMessage("101", "c"));
    // Each text would do harm if it were pasted into the SQL or read loosely: the first would
    // match both rows, and 1e2 equals 100 as a number. Row 100 exists so that such a match would
    // show.
    for (const char* id : {"100 OR 1=1", "1e2", "", "abc", "+-100"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(sqliteADO::updateMsgUrlWith_withCid("x", id));
        EXPECT_FALSE(sqliteADO::deleteAnMsgWith(id));
    }
    // One leading plus sign is still a number, so this reaches row 100.
    EXPECT_TRUE(sqliteADO::updateMsgStatusTo_withCid(ChatMessageStatus::Read, "+100"));
    EXPECT_EQ(sqlite3("SELECT ID, m_messageStatus, mediaPath FROM messageTable ORDER BY ID;"),
              "100|2|\n101|3|\n");
}

TEST_F(MessageTableTest, DeletingAConversationLeavesOtherConversationsAndUsers) {
    store(storedChatMessage("1", "c"));
    store(storedChatMessage("2", "d"));
    logIn("2002");
    store(storedChatMessage("1", "c"));
    logIn("1001");
    // Conversation c exists under both users and only the copy of the one logged in now goes.
    ASSERT_TRUE(sqliteADO::deleteAllMessagesWith("c"));
    EXPECT_EQ(sqlite3("SELECT loginUserId, m_chatId FROM messageTable ORDER BY loginUserId;"),
              "1001|d\n2002|c\n");
}

TEST_F(MessageTableTest, QuestionInvitationsAreStoredWithoutColliding) {
    // The type is accepted as text or as a number, and a numeric type_id is kept as text in
    // m_msgid.
    ASSERT_TRUE(sqliteADO::insertAskAtInfo({{"type", "4"}, {"type_id", 31}}));
    // A minute between the two gives them different times, so it is clear which one is the newest.
    clock().advance(60);
    ASSERT_TRUE(sqliteADO::insertAskAtInfo({{"type", 4}, {"type_id", 32}}));
    // An invitation of another type is refused, and so is JSON that is not an object.
    EXPECT_FALSE(sqliteADO::insertAskAtInfo({{"type", 3}, {"type_id", 33}}));
    EXPECT_FALSE(sqliteADO::insertAskAtInfo(nlohmann::json::array()));

    const auto newest = sqliteADO::queryQuestionMsg();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->m_msgid, "32");
    EXPECT_EQ(newest->m_strTime, "2016-05-04 21:08:09");
    EXPECT_EQ(newest->m_contentType, ChatContentType::QuestionInvitation);

    const auto all = sqliteADO::queryAllAnswerAT();
    ASSERT_EQ(all.size(), 2u);
    // The list runs from oldest to newest, whereas queryQuestionMsg above picks the newest.
    EXPECT_EQ(all[0]->m_msgid, "31");
    EXPECT_EQ(all[0]->m_strMessageBody, "有好友@您,邀请您回答问题");
    EXPECT_EQ(all[0]->m_timeLabState, 1);
}

TEST_F(MessageTableTest, WithNobodyLoggedInNothingIsReadOrStored) {
    store(storedChatMessage("1", "c"));
    logOut();
    // Without a user the list queries give no result instead of an empty list, counts give 0 and
    // writes report failure.
    EXPECT_EQ(sqliteADO::queryCellChatLastMsg(7), std::nullopt);
    EXPECT_EQ(sqliteADO::queryAllMessagesWithChatId("c"), std::nullopt);
    EXPECT_EQ(sqliteADO::numOfUnreadedMessage(), 0);
    EXPECT_FALSE(sqliteADO::insertMessage(*storedChatMessage("2", "c")));
    EXPECT_FALSE(sqliteADO::updateMsgStatusTo_withChatid(ChatMessageStatus::Read, "c"));
    // The direct read needs no login and shows the old row still unread and no second row.
    EXPECT_EQ(sqlite3("SELECT loginUserId, m_messageStatus FROM messageTable;"), "1001|3\n");
}

TEST_F(MessageTableTest, WritesFromSeveralThreadsAllLand) {
    constexpr int kPerThread = 25;
    std::vector<std::thread> writers;
    for (int thread = 0; thread < 4; ++thread) {
        writers.emplace_back([thread] {
            for (int index = 0; index < kPerThread; ++index) {
                // The ids do not overlap: thread 1 starts at 25 and thread 3 ends at 99. The
                // result is not checked here, because a lost write shows in the final count.
                database().insertMessage(
                    *storedChatMessage(std::to_string(thread * kPerThread + index), "c"));
            }
        });
    }
    for (auto& writer : writers) {
        // The count is taken only after every writer has finished.
        writer.join();
    }
    EXPECT_EQ(sqliteADO::numOfUnreadedMessage(), 4 * kPerThread);
}

}  // namespace
}  // namespace lumesca
