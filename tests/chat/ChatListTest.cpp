/*
 * Checks the message tab's list from the local tables up to the cells: which rows it builds, in
 * what order, and with what preview, time text and unread count. Tests either store rows before
 * the list opens, or log the teacher in and let the loopback broker deliver messages, then drive
 * the main loop until the list has been rebuilt. Expectations read the row models in arrList first
 * and the cells made from them second. With one class, rows 0 to 3 are the group chat, the class
 * space and two fixed rows, so one-to-one chats start at index 4.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ConversationListFixture.h"
#include "chat/ChatListViewController.h"
#include "chat/ChatMainViewController.h"
#include "chat/MessageCellModel.h"
#include "chat/MessageTableViewCell.h"
#include "chat/NewMsgCounters.h"
#include "classspace/MainClassSpaceViewController.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/VYMessageFrame.h"
#include "platform/os/Device.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screens/MainDataModel.h"
#include "support/UiDriver.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

// A second one-to-one chat beside the fixture's parent, so that tests can tell which of two chats
// sorts first and which one a delete removes.
constexpr const char* kSecondParentAccount = "1034_6002";

// Adds to the fixture a way to open the list as the app does and to read it back row by row. The
// tests share no list: each opens its own.
class ChatListTest : public ConversationListFixture {
  protected:
    // Creates the controller by its registered class name and puts it on screen. A test that
    // changes the tables calls this again for a new list instead of refreshing the old one.
    std::shared_ptr<ChatListViewController> showList() {
        auto list = std::dynamic_pointer_cast<ChatListViewController>(
            ui::ClassRegistry::shared().createController("ChatListViewController"));
        EXPECT_TRUE(list);
        // The cast to a reference throws std::bad_cast if the controller does not implement
        // ChatScreenEntry, so a wrong class fails the test here. The entry call comes before the
        // list is shown.
        dynamic_cast<ChatScreenEntry&>(*list).initWithBack(true);
        showInNavigation(list);
        return list;
    }

    // One-to-one rows get their chat id appended, as in "赵家长:1034_6002", so an expected list also
    // proves which account a row belongs to. Other rows give their title alone.
    static std::vector<std::string> titles(const ChatListViewController& list) {
        std::vector<std::string> shown;
        for (const auto& row : list.arrList) {
            shown.push_back(row.strTitle + (row.eType == MessageCellModel::OneToOneChat ? ":" + row.strId : ""));
        }
        return shown;
    }

    // The table has one row per section, so an index into arrList is used as the section and the
    // row is 0. The cell comes straight from the data source, whether or not it is scrolled into
    // view; a cell of another class gives null.
    std::shared_ptr<MessageTableViewCell> cellAt(ChatListViewController& list, int section) {
        return std::dynamic_pointer_cast<MessageTableViewCell>(
            list.cellForRow(*list.tableView(), ui::IndexPath{section, 0}));
    }

    // Delivers a one-to-one text to the teacher from whichever account is given, through the
    // broker, so it passes the same receiving path as a real message. The teacher must be logged
    // in for the chat kit to take it. A failed ASSERT_TRUE leaves only this helper, not the test
    // that called it.
    void deliverFrom(const std::string& account, const std::string& text) {
        auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(0, kTeacherAccount, text);
        // The initializer takes the receiver but no sender, so the sender is set here, before the
        // frame is written. It has to agree with the topic below, which names the receiver first
        // and the sender last.
        message->fromid = account;
        const auto frame = halyard::VYMessageFrame::write(*message);
        ASSERT_TRUE(frame);
        broker.publishTo(kTeacherAccount, std::string("u/m/") + kTeacherAccount + "/" + account,
                         std::string(frame->begin(), frame->end()), 1);
    }
};

// The scopes run on the same tables and build on each other: messages stored in the third are
// still there in the fourth, which has to remove them. Each scope opens a new list to read the
// tables as they then stand.
TEST_F(ChatListTest, RowsAreBuiltFromTheLocalTables) {
    {
        SCOPED_TRACE("one class, no messages: its group chat and class space, then the fixed rows");
        auto list = showList();
        ASSERT_EQ(titles(*list), (std::vector<std::string>{"班级群聊", "班级空间", "精彩资讯", "话题圈"}));
        EXPECT_EQ(list->arrList[0].strId, kGroupId);
        EXPECT_EQ(list->arrList[1].strId, "301");
        EXPECT_EQ(list->arrList[0].strDesc, "");
        EXPECT_EQ(list->arrList[0].nNum, 0);
    }
    {
        SCOPED_TRACE("a hidden class keeps only its class-space row");
        // The braces make an array holding one object, {"class_id": 301}, which is the id the
        // class-space row carries, not the group's chat id.
        MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array({{{"class_id", 301}}}));
        auto list = showList();
        EXPECT_EQ(titles(*list), (std::vector<std::string>{"班级空间", "精彩资讯", "话题圈"}));
        // The data model is shared, so a class left hidden here would take the group row out of
        // the lists the next scope expects.
        MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array());
    }
    {
        SCOPED_TRACE("messages: one-to-one rows newest first, group messages only preview the group row");
        // The 09:00 message is stored before the 10:00 one, so the expected order, 10:00 first,
        // can only come from sorting by time and not from the order of storing.
        store(kParentAccount, 0, ChatContentType::Audio, "voice.opus", "2016-05-04 09:00:00", ChatMessageStatus::Unread);
        store(kSecondParentAccount, 0, ChatContentType::Location, "", "2016-05-04 10:00:00");
        store(kGroupId, 1, ChatContentType::Text, "明天春游", "2016-05-04 08:00:00", ChatMessageStatus::Unread);
        auto list = showList();
        ASSERT_EQ(titles(*list), (std::vector<std::string>{"班级群聊", "班级空间", "精彩资讯", "话题圈",
                                                           std::string("赵家长:") + kSecondParentAccount,
                                                           std::string(kParentName) + ":" + kParentAccount}));
        // The group message fills in the row that the class already has instead of adding one,
        // which is why there are six rows and not seven.
        EXPECT_EQ(list->arrList[0].strDesc, "明天春游");
        EXPECT_EQ(list->arrList[0].nNum, 1);
        // A location message has no preview text of its own here and falls back to the unknown
        // preview.
        EXPECT_EQ(list->arrList[4].strDesc, MessageCellModel::kUnknownPreview);
        EXPECT_EQ(list->arrList[5].strDesc, MessageCellModel::kAudioPreview);
        EXPECT_EQ(list->arrList[5].nNum, 1);
        EXPECT_EQ(cellAt(*list, 0)->nameLabel()->text(), kGroupName);
        // The model holds "明天春游" for this row, yet the group's cell keeps its preview label
        // hidden; the one-to-one cell below shows its own.
        EXPECT_TRUE(cellAt(*list, 0)->preview()->isHidden());
        EXPECT_EQ(cellAt(*list, 5)->preview()->text(), MessageCellModel::kAudioPreview);
    }
    {
        SCOPED_TRACE("no classes and no messages: the two fixed rows");
        // Removing the group takes away both rows of the class, the chat and the class space. The
        // messages have to go too, or the one-to-one rows would remain.
        ASSERT_TRUE(sqliteADO::clearGroupTableWithGroupId(kGroupId));
        for (const char* chatId : {kParentAccount, kSecondParentAccount, kGroupId}) {
            ASSERT_TRUE(sqliteADO::deleteAllMessagesWith(chatId));
        }
        auto list = showList();
        EXPECT_EQ(titles(*list), (std::vector<std::string>{"精彩资讯", "话题圈"}));
    }
}

TEST_F(ChatListTest, TheBadgeShowsTheCountUpTo99AndHidesAtZero) {
    struct Case {
        std::int64_t count;
        bool hidden;
        const char* text;
    };
    auto cell = ui::make<MessageTableViewCell>();
    double width99 = 0;
    // One cell takes every case in turn, as a reused table cell would. The closing 0 checks that a
    // badge that has shown "99+" hides again, and 99 has to come before 100 because its width is
    // kept for the comparison.
    for (const Case& c : {Case{0, true, "0"}, Case{99, false, "99"}, Case{100, false, "99+"}, Case{0, true, "0"}}) {
        SCOPED_TRACE(c.count);
        MessageCellModel model;
        model.nNum = c.count;
        cell->setValueData(model);
        EXPECT_EQ(cell->badge()->isHidden(), c.hidden);
        EXPECT_EQ(cell->badge()->badgeText(), c.text);
        const ui::Rect pill = cell->badge()->badgeFrame();
        // The pill's right edge stays on the badge's right bound, so a longer text such as "99+"
        // widens it to the left.
        EXPECT_DOUBLE_EQ(pill.maxX(), cell->badge()->bounds().width());
        if (c.count == 99) {
            width99 = pill.width();
        } else if (c.count == 100) {
            EXPECT_GT(pill.width(), width99);
        }
    }
}

// A message of today shows its hour; older ones count the whole days (24-hour periods) since they were sent.
TEST_F(ChatListTest, TimeTextsCountTheWholeDaysSinceTheMessage) {
    // The moments the cases are read at; 2026-03-18 is a Wednesday and 2026-03-21 the Saturday of
    // the same week.
    const os::Seconds wednesday = *LocalTimeUtil::dateFrom("2026-03-18 10:00:00");
    const os::Seconds wednesdayMorning = *LocalTimeUtil::dateFrom("2026-03-18 07:00:00");
    const os::Seconds saturday = *LocalTimeUtil::dateFrom("2026-03-21 10:00:00");
    struct Case {
        const char* stored;
        os::Seconds now;
        const char* shown;
    };
    // Hours since sending decide the day count: 47 hours is one whole day, 昨天, and 49 hours is
    // two, 前天. Two cases are both 73 hours old but read differently: Wednesday seen on Saturday
    // gives 周3, Sunday seen on Wednesday gives 3天前. Within the month the count goes on, as in
    // 10天前; an earlier month of the same year gives date and hour, even at 28 days, and an earlier
    // year gives the year alone. Text that cannot be read as a time gives an empty string.
    const std::vector<Case> cases{
        {"2026-03-18 08:05:00", wednesday, "08:05"},
        {"2026-03-18 08:05:00.123", wednesday, "08:05"},
        {"2026-03-17 23:00:00", wednesday, "昨天"},  // an earlier date, not yet a day ago
        {"2026-03-16 11:00:00", wednesday, "昨天"},  // 47 hours
        {"2026-03-16 09:00:00", wednesday, "前天"},
        {"2026-03-15 09:00:00", wednesday, "3天前"},
        {"2026-03-18 09:00:00", saturday, "周3"},
        {"2026-03-08 09:00:00", wednesday, "10天前"},
        {"2026-03-07 23:00:00", wednesdayMorning, "10天前"},  // 10 days and 8 hours, over 11 dates
        {"2026-03-11 10:00:01", wednesday, "6天前"},         // a second short of 7 days
        {"2026-03-11 10:00:00", wednesday, "7天前"},
        {"2026-03-19 09:00:00", wednesday, "03-19 09:00"},  // a clock set back
        {"2026-01-20 09:30:00", wednesday, "01-20 09:30"},
        {"2026-02-18 10:00:00", wednesday, "02-18 10:00"},  // the same day number a month ago
        {"2025-12-30 09:00:00", wednesday, "2025年"},
        {"2026-03-18 10:00", wednesday, ""},  // shorter than a full time text
        {"not a time at all!!", wednesday, ""},
        {"", wednesday, ""},
    };
    // Locales disagree on the first day of the week, Sunday in en_US and Monday in de_DE, but the
    // texts have to come out the same in each.
    for (const char* locale : {"zh_CN", "en_US", "de_DE"}) {
        os::Device::current().setLocale(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.stored);
            // The current time is passed in, so this test leaves the fixture's clock alone; the
            // next one goes through the clock and the list.
            EXPECT_EQ(MessageCellModel::getFinalTime(c.stored, c.now), c.shown);
        }
    }
}

// Rows keep their time texts' reading across rebuilds; what they show still follows the clock and the
// device's calendar at each rebuild.
TEST_F(ChatListTest, RebuiltRowsShowTheTimeTextOfTheMomentOfTheRebuild) {
    store(kParentAccount, 0, ChatContentType::Text, "春游", "2026-03-18 08:05:00");
    // The clock is set before the list opens, since the time texts are worked out when rows are
    // built.
    clock().set(*LocalTimeUtil::dateFrom("2026-03-18 10:00:00"));
    auto list = showList();
    ASSERT_EQ(list->arrList.size(), 5u);
    struct Case {
        const char* now;
        const char* locale;
        const char* shown;
    };
    // The message is from 08:05 on the 18th, so 08:04:59 on the 20th is one second short of 48
    // hours and still 昨天, while 08:05:00 is 前天. The last case turns the clock back to the day of
    // the message: a text kept from an earlier rebuild would show there as 10天前 instead of 08:05.
    for (const Case& c :
         {Case{"2026-03-18 10:00:00", "zh_CN", "08:05"}, Case{"2026-03-19 08:00:00", "zh_CN", "昨天"},
          Case{"2026-03-20 08:04:59", "zh_CN", "昨天"},
          Case{"2026-03-20 08:05:00", "zh_CN", "前天"}, Case{"2026-03-28 10:00:00", "zh_CN", "10天前"},
          // A Buddhist year on both sides: still the same month.
          Case{"2026-03-28 10:00:00", "th_TH", "10天前"}, Case{"2026-03-18 23:59:59", "zh_CN", "08:05"}}) {
        SCOPED_TRACE(std::string(c.now) + " " + c.locale);
        os::Device::current().setLocale(c.locale);
        clock().set(*LocalTimeUtil::dateFrom(c.now));
        // Locale and clock are changed first because only the rebuild picks them up. The same list
        // is refreshed throughout, so anything its rows keep between rebuilds is put to the test.
        list->refreshTableView();
        ASSERT_EQ(list->arrList.size(), 5u);
        EXPECT_EQ(list->arrList[4].strTime, c.shown);
        EXPECT_EQ(cellAt(*list, 4)->timeLabel()->text(), c.shown);
    }
}

// While chat is not connected for the teacher (its login turned away, its link down), the message tab says so
// over its rows; the line goes once the broker has accepted her again.
TEST_F(ChatListTest, TheTabSaysChatIsNotConnectedWhileItIsNot) {
    // One scripted refusal is queued, so only the first login is turned away. Nothing below calls
    // loginIM again: the test waits for a later try to get through.
    chatServer.script(LoopbackChatServer::kLogin, {ChatServerReply::json({{"result", 3}})});
    manager().loginIM();
    showList();
    // Searches the screen anew at each call, so it can serve both as a check and as a condition to
    // drive towards.
    const auto saysNotConnected = [&] {
        return driver->findByText(ChatListViewController::kChatDisconnectedText) != nullptr;
    };
    // Waits until the refused try is over, so that the check below sees the outcome of the refusal
    // and not a login still under way.
    ASSERT_TRUE(driveUntil([&] { return !manager().isTryLogin(); }));
    EXPECT_TRUE(saysNotConnected());

    // Both ends must agree that the teacher is connected. The line on the tab may go a little
    // later than that, hence a wait of its own.
    ASSERT_TRUE(driveUntil([&] { return manager().isImLogined() && broker.isConnected(kTeacherAccount); }));
    ASSERT_TRUE(driveUntil([&] { return !saysNotConnected(); }));

    // This time the login stands and only the link drops, the second way for chat to be
    // disconnected.
    broker.setOffline(true);
    ASSERT_TRUE(driveUntil(saysNotConnected));
    broker.setOffline(false);
    ASSERT_TRUE(driveUntil([&] { return !saysNotConnected(); }));
}

TEST_F(ChatListTest, AReceivedMessageRebuildsTheListWithItsChatFirst) {
    // The stored times put the second parent on top, so the first parent can reach index 4 only
    // through the message delivered below.
    store(kParentAccount, 0, ChatContentType::Text, "旧消息", "2016-05-04 09:00:00");
    store(kSecondParentAccount, 0, ChatContentType::Text, "较新", "2016-05-04 10:00:00");
    loginToChat();
    auto list = showList();
    ASSERT_EQ(list->arrList.size(), 6u);
    ASSERT_EQ(list->arrList[4].strId, kSecondParentAccount);

    deliverFromParent(parentText("刚收到"));
    // The size is checked before index 4 is read, because the condition runs again and again while
    // the list is being rebuilt.
    ASSERT_TRUE(driveUntil([&] { return list->arrList.size() == 6 && list->arrList[4].strId == kParentAccount; }));
    EXPECT_EQ(list->arrList[4].strDesc, "刚收到");
    // Only the delivered message counts as unread; the one stored above adds nothing.
    EXPECT_EQ(list->arrList[4].nNum, 1);
    EXPECT_EQ(cellAt(*list, 4)->badge()->badgeText(), "1");
}

// A message written eleven days ago that arrives after today's is older, whatever its local id: each chat's
// row keeps showing today's message, its time and both unread.
TEST_F(ChatListTest, EachChatShowsItsNewestMessageByTheTimeItWasWrittenNotTheLastToArrive) {
    loginToChat();
    auto list = showList();
    deliverFromParent(parentText("今天的通知"));
    deliverFromParent(parentText("今天的群消息", true), true);
    // Today's messages must be filed before the late ones are sent, or the late ones would not be
    // the last to arrive.
    ASSERT_TRUE(driveUntil([&] {
        return list->arrList.size() == 5 && list->arrList[4].nNum == 1 && list->arrList[0].nNum == 1;
    }));
    const std::string today = list->arrList[4].strTime;

    for (const bool group : {false, true}) {
        auto late = parentText(group ? "十一天前的群消息" : "十一天前写的", group);
        // mTime counts seconds, so this takes off 950,400 of them. It changes when the message
        // says it was written, not when it arrives.
        late->mTime -= 11 * 24 * 60 * 60;
        deliverFromParent(late, group);
    }
    // Previews must not change here, so the unread counts reaching 2 are the sign that the late
    // messages were taken in. Without this wait the checks below could pass before anything had
    // arrived.
    ASSERT_TRUE(driveUntil([&] {
        return list->arrList.size() == 5 && list->arrList[4].nNum == 2 && list->arrList[0].nNum == 2;
    }));
    EXPECT_EQ(list->arrList[4].strDesc, "今天的通知");
    EXPECT_EQ(list->arrList[0].strDesc, "今天的群消息");
    EXPECT_EQ(cellAt(*list, 4)->timeLabel()->text(), today);
    EXPECT_EQ(cellAt(*list, 0)->timeLabel()->text(), today);
}

TEST_F(ChatListTest, ADeleteConfirmedAfterARebuildDeletesTheChatItNamed) {
    loginToChat();
    // The messages come through the broker and not through store(), so the chat kit has
    // conversations of its own for the delete to remove.
    deliverFrom(kSecondParentAccount, "第二位家长");
    deliverFromParent(parentText("第一位家长"));
    ASSERT_TRUE(driveUntil([&] {
        return storedRowsCount(kParentAccount) == 1 && storedRowsCount(kSecondParentAccount) == 1;
    }));
    auto list = showList();
    ASSERT_EQ(list->arrList.size(), 6u);
    // The two messages are written almost at the same moment, so either chat may be on top; the
    // row is looked up instead of assumed.
    const int secondRow = list->arrList[4].strId == kSecondParentAccount ? 4 : 5;
    // This only raises the question. The rows are deleted when the alert's action button is tapped
    // further down.
    list->commitEditingStyle(*list->tableView(), ui::TableViewCellEditingStyle::Delete, {secondRow, 0});
    auto alert = driver->find<CommonAlertView>();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(driver->findByText(ChatListViewController::kDeleteChatText));

    // While the question shows, a message rebuilds the list and moves the rows.
    deliverFromParent(parentText("又一条"));
    // Once the message is stored, settling lets the list rebuild under the open alert. If the
    // second parent was at row 4, the first parent now is, so a delete that remembered the row
    // number instead of the chat would remove the wrong one.
    ASSERT_TRUE(driveUntil([&] { return storedRowsCount(kParentAccount) == 2; }));
    settle();
    ASSERT_TRUE(driver->tap(alert->viewWithTag(CommonAlertView::kActionButtonTag)));

    EXPECT_EQ(storedRowsCount(kSecondParentAccount), 0);
    EXPECT_EQ(storedRowsCount(kParentAccount), 2);
    EXPECT_EQ(titles(*list).back(), std::string(kParentName) + ":" + kParentAccount);
    EXPECT_EQ(list->arrList.size(), 5u);
    EXPECT_TRUE(driver->findByText(ChatListViewController::kClearedText));
    // The kit forgets the chat's owed sends on its own queue before its store deletes the conversation.
    std::vector<std::string> keys;
    // keys is filled inside the condition and declared outside it, so the check after the wait
    // looks at the same reading that ended it: the deleted chat gone, the other still listed once.
    EXPECT_TRUE(driveUntil([&] {
        keys = listedConversationIds();
        return std::count(keys.begin(), keys.end(), kSecondParentAccount) == 0;
    }));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), kParentAccount), 1);
}

TEST_F(ChatListTest, RowTapsOpenTheirScreensAndVisitorsSeeTheAlert) {
    {
        SCOPED_TRACE("a visitor gets the alert on a chat row and stays on the list");
        // The visitor flag belongs to the login and not to the list, so it is set back at the end
        // of the scope; otherwise the taps in the next scopes would raise the alert too.
        LoginUserUtil::setIsVisitor(true);
        auto list = showList();
        list->didSelectRow(*list->tableView(), {0, 0});
        EXPECT_TRUE(driver->findByText(ChatListViewController::kVisitorAlert));
        // One controller on the stack means that the tap pushed no chat screen.
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        LoginUserUtil::setIsVisitor(false);
    }
    {
        SCOPED_TRACE("the class group chat opens with chat type 1");
        auto list = showList();
        list->didSelectRow(*list->tableView(), {0, 0});
        auto chat = std::dynamic_pointer_cast<ChatMainViewController>(navigation->topViewController());
        ASSERT_TRUE(chat);
        EXPECT_EQ(chat->m_currentMsg()->m_chatType, 1);
        EXPECT_EQ(chat->m_currentMsg()->m_chatId, kGroupId);
        // Opening the chat also has to tell the chat manager which conversation is open, with the
        // same type as the screen's.
        ASSERT_TRUE(manager().conversation());
        EXPECT_EQ(manager().conversation()->chatType, 1);
    }
    {
        SCOPED_TRACE("the class space opens the class feed of the class id");
        // The previous scope left a chat screen on top, so a new list is opened before its second
        // row is tapped.
        auto list = showList();
        list->didSelectRow(*list->tableView(), {1, 0});
        auto feed = std::dynamic_pointer_cast<MainClassSpaceViewController>(navigation->topViewController());
        ASSERT_TRUE(feed);
        EXPECT_EQ(feed->classId(), "301");
    }
}

TEST_F(ChatListTest, NewItemCountersFoldAndShowAtTheNextRebuild) {
    auto list = showList();
    // For class 301, type 2 gives 3 and type 5 gives 4, sent as a string, which makes 7; the 9 of
    // type 1 is left out. Class 302 gets an entry of its own although no row shows it, hence two
    // entries.
    const nlohmann::json counters{{"list",
                                   {{{"classid", "301"}, {"type", "2"}, {"num", 3}},
                                    {{"classid", "301"}, {"type", "5"}, {"num", "4"}},
                                    {{"classid", "301"}, {"type", "1"}, {"num", 9}},
                                    {{"classid", "302"}, {"type", "2"}, {"num", 1}}}}};
    os::NotificationCenter::defaultCenter().post("NewMsgNotification", counters);
    driver->runPending();
    ASSERT_EQ(list->arrNewMsg.size(), 2u);
    EXPECT_EQ(NewMsgCounters::countOf(list->arrNewMsg[0]), 7);
    EXPECT_EQ(list->arrList[1].nNum, 0);  // shown at the next rebuild only

    // The rebuild carries the count from arrNewMsg into the class-space row, which still showed 0
    // just above.
    list->refreshTableView();
    EXPECT_EQ(list->arrList[1].nNum, 7);

    // A later notice for the same class and type replaces the earlier count: the row shows 2, not
    // 7 + 2 = 9.
    const nlohmann::json again{{"list", {{{"classid", "301"}, {"type", "2"}, {"num", 2}}}}};
    os::NotificationCenter::defaultCenter().post("NewMsgNotification", again);
    list->refreshTableView();
    EXPECT_EQ(list->arrList[1].nNum, 2);
}

}  // namespace
}  // namespace lumesca::test
