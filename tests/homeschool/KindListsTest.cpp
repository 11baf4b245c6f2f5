#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "account/LoginManager.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/HomeworkListOutboxListDTO.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/LatestOneMessageDTO.h"
#include "homeschool/MessageCenterNotiTableViewCell.h"
#include "homeschool/NotificationTableViewCell.h"
#include "homeschool/ParentMessageViewController.h"
#include "homework/MonthMessageListViewController.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Stands in for the screens the lists open: the name it was made under and what it was given.
class KindListStandIn : public ui::ViewController, public HomeSchoolScreenEntry {
  public:
    // `arguments` starts as null JSON and turns into an object with this first entry, so a screen
    // that was given nothing still reports its class.
    explicit KindListStandIn(std::string name) { arguments["class"] = std::move(name); }
    void initWithBtnTag(int btnTag) override { arguments["initWithBtnTag"] = btnTag; }
    void setDataMarkId(const std::string& id) override { arguments["setDataMarkId"] = id; }
    void setSmsMEssageType(const std::string& kind) override { arguments["setSmsMEssageType"] = kind; }
    json arguments;
};

// The per-kind lists and the parent list base on the loopback gateway, with stand-ins for every screen
// they open.
class KindListsTest : public HomeSchoolListFixture {
  protected:
    // The base goes first: it creates the surroundings, and its own registrations already cover
    // the parent's detail screens. The five names here are those the base leaves out.
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        for (const char* name : {"NotificationDetailViewController", "CommentDetailInfoViewController",
                                 "SendNotificationViewController", "SendCommentViewController", "ParentVoteViewController"}) {
            standIns_.push_back(std::make_unique<ScopedClassRegistration>(
                name, [registered = std::string(name)] { return ui::make<KindListStandIn>(registered); }));
        }
        onList(twoMessagesAPage);
    }

    // The ids show which page was served: page "1" gives "m1-1" and "m2-1", and a request without
    // a page gives "m1-?". The first message has kind "10" and an empty subject, the second kind
    // "2" and the default subject from row(), so tests can see how an empty subject is treated.
    static ServerReply twoMessagesAPage(const ServerCall& call) {
        return ServerReply::encrypted(
            page({row("m1-" + call.field("page").value_or("?"), "10", "第一条", {{"subjectName", ""}}),
                  row("m2-" + call.field("page").value_or("?"), "2", "第二条")}));
    }

    void TearDown() override {
        // Registered last, removed first; the base then takes down its own registrations.
        standIns_.clear();
        HomeSchoolListFixture::TearDown();
    }

    json topArguments() const {
        const auto top = std::dynamic_pointer_cast<KindListStandIn>(navigation->topViewController());
        return top ? top->arguments : json();
    }

    // Separate from the base's private member of the same name; both sets of registrations are
    // alive during a test.
    std::vector<std::unique_ptr<ScopedClassRegistration>> standIns_;
};

// Takes three lists through the same steps: first page, search, tap on a row, right bar button.
// `kinds` is the message type filter expected in the request, and a null `rightButton` marks the
// list whose bar shows no pencil.
TEST_F(KindListsTest, EachListAsksForItsKindsAndOpensItsOwnScreens) {
    struct Case {
        std::string className;
        bool parent;
        std::string kinds;
        std::string title;
        json opened;
        json rightButton;
    };
    const Case cases[] = {
        {"NotificationListViewController", false, "2,10", "通知",
         {{"class", "NotificationDetailViewController"}, {"setSmsMEssageType", "10"}, {"setDataMarkId", "m1-1"}},
         {{"class", "SendNotificationViewController"}}},
        {"CommentListViewController", false, "3", "评语",
         {{"class", "CommentDetailInfoViewController"}, {"setDataMarkId", "m1-1"}},
         {{"class", "SendCommentViewController"}}},
        {"PNotificationListViewController", true, "2,3,10", "通知评语",
         {{"class", "PNotificationDetailViewController"}, {"initWithBtnTag", 2001}, {"setDataMarkId", "m1-1"},
          {"setSmsMEssageType", "10"}},
         nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.className);
        // Requests pile up over the three cases, so this count is the index of the first request
        // the next list sends.
        const std::size_t before = listCalls().size();
        if (test.parent) {
            logInParent({child("c1", "小明", "101")});
            // The parent list takes its child from this stored id; the next test covers what it
            // sends when none is stored.
            os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
        } else {
            logInTeacher();
        }
        const auto list = show<MonthMessageListViewController>(test.className);
        ASSERT_TRUE(list);
        ASSERT_TRUE(waitForRows(*list, {"m1-1", "m2-1"}));
        const auto asked = listCalls().at(before);
        EXPECT_EQ(asked.field("smsMessageType"), test.kinds);
        EXPECT_EQ(asked.field("type"), "2");
        EXPECT_EQ(asked.field("time"), kMonth);
        EXPECT_EQ(list->title(), test.title);
        // The first row arrives with an empty subject. The two teacher lists replace it with "不限",
        // while the parent list leaves it empty.
        EXPECT_EQ(list->homeworkListArr()[0]->subjectName.value_or("<none>"), test.parent ? "" : "不限");

        list->searchBar->setText("春游");
        list->searchBar->pressReturn();
        // One request for the first page and one for the search make two. The count is waited for
        // because the search returns the same ids, so waitForRows() could otherwise be satisfied
        // by the rows already there.
        ASSERT_TRUE(waitUntil([&] { return listCalls().size() == before + 2; }));
        ASSERT_TRUE(waitForRows(*list, {"m1-1", "m2-1"})) << "the search's own first page";
        EXPECT_EQ(listCalls().back().field("keyValue"), "春游");
        // A search starts again from page 1 and carries the typed text as keyValue.
        EXPECT_EQ(listCalls().back().field("page"), "1");

        ASSERT_TRUE(list->tableView()->tapRow({0, 0}));
        driver->advance(1);
        if (test.className == "PNotificationListViewController") {
            const auto opened = pushedScreens().back();
            EXPECT_EQ(opened.className, "PNotificationDetailViewController");
            EXPECT_EQ(opened.arguments["initWithBtnTag"], 2001);
            EXPECT_EQ(opened.arguments["setDataMarkId"], "m1-1");
            EXPECT_EQ(opened.arguments["setSmsMEssageType"], "10");
            navigation->popViewController(false);
            EXPECT_FALSE(tapBarPencil()) << "no pencil where the button does nothing";
        } else {
            EXPECT_EQ(topArguments(), test.opened);
            // The list has to be on top again before its bar button can be tapped.
            navigation->popViewController(false);
            ASSERT_TRUE(tapBarPencil());
            driver->advance(1);
            EXPECT_EQ(topArguments(), test.rightButton);
        }
    }
}

TEST_F(KindListsTest, TheParentListSendsNoChildWhenNoneIsStoredAndDeletesByMessageId) {
    logInParent({});
    os::UserDefaults::standard()->removeObjectForKey(KEY_CURRENT_CHILERENID);
    // The gate holds the answer back until open(), which leaves time for a refresh between the
    // deletion's request and its answer.
    auto gate = std::make_shared<ReplyGate>();
    gateway.onCommand("deleteMessage", [gate](const ServerCall&) {
        // A successful deletion is answered with "ret" "0", unlike the list pages, which use
        // "result" "1".
        ServerReply reply = ServerReply::encrypted({{"ret", "0"}, {"msg", "删除成功"}});
        reply.gate = gate;
        return reply;
    });
    const auto list = show<MonthMessageListViewController>("PHomeworkListViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForRows(*list, {"m1-1", "m2-1"}));
    // The field is sent but empty; a request without the field would not equal "".
    EXPECT_EQ(listCalls().front().field("studentid"), "");
    EXPECT_EQ(listCalls().front().field("smsMessageType"), "14");
    EXPECT_EQ(list->title(), "作业");
    EXPECT_EQ(list->tableView()->frame().y(), 104);

    // Row 1 is the second message, so the id handed over must be "m2-1".
    ASSERT_TRUE(list->tableView()->tapRow({0, 1}));
    driver->advance(1);
    const auto opened = pushedScreens().back();
    EXPECT_EQ(opened.className, "PHomeworkDetailViewController");
    EXPECT_EQ(opened.arguments["initWithBtnTag"], 2001);
    EXPECT_EQ(opened.arguments["setDataMarkId"], "m2-1");
    navigation->popViewController(false);

    // Changed while the list is already showing, so that the last check can tell a fresh read from
    // a value kept since the list was made.
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c9");
    ASSERT_TRUE(list->tableView()->pressRowAction({0, 1}, "删除"));
    // The deletion must have reached the gateway before the list's answer is changed, or the
    // refresh might not overlap it.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& call : gateway.calls()) {
            if (call.command == "deleteMessage") {
                return true;
            }
        }
        return false;
    }));
    // A refresh replaces the rows while the deletion is on its way: the deleted message goes, not its row.
    onList([](const ServerCall&) { return ServerReply::encrypted(page({row("m2-1", "2", "第二条")})); });
    list->tableView()->_header()->beginRefreshing();
    ASSERT_TRUE(waitForRows(*list, {"m2-1"}));
    gate->open();
    // "m2-1" was at index 1 when deleted and is at index 0 now. The list ends up empty only if the
    // message is found by its id.
    ASSERT_TRUE(waitUntil([&] { return list->homeworkListArr().empty(); }));

    // The scripted gateway forgets nothing, so a refresh brings both messages back, this time with
    // the new child id in the request.
    onList(twoMessagesAPage);
    list->tableView()->_header()->beginRefreshing();
    ASSERT_TRUE(waitForRows(*list, {"m1-1", "m2-1"}));
    EXPECT_EQ(listCalls().back().field("studentid"), "c9") << "the child is read at every request";
}

// The stack is built by hand because showList() waits for a "getMessageList" request, while this
// list shows its five samples without one. Running the pending work is enough to bring it up.
TEST_F(KindListsTest, TheSampleListOpensTheVoteScreenAndDeletesEverySample) {
    auto list = ui::ClassRegistry::shared().create<ParentMessageViewController>("ParentMessageViewController");
    ASSERT_TRUE(list);
    navigation = ui::make<ui::NavigationController>(list);
    driver.emplace(navigation);
    driver->runPending();
    const auto& table = list->parentMessage;
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfRows(0), 5);
    EXPECT_TRUE(driver->findByText("请输入搜索内容"));

    // One of five samples goes here, so index 2 is still a valid row for the tap that follows.
    ASSERT_TRUE(table->pressRowAction({0, 0}, "删除"));
    ASSERT_TRUE(table->tapRow({0, 2}));
    driver->advance(1);
    EXPECT_EQ(topArguments(), (json{{"class", "ParentVoteViewController"}}));
    navigation->popViewController(false);
    // Four samples are left. Deleting index 0 each time works because the remaining rows move up.
    for (int left = 4; left > 0; --left) {
        ASSERT_TRUE(table->pressRowAction({0, 0}, "删除"));
    }
    EXPECT_EQ(table->numberOfRows(0), 0);
    EXPECT_TRUE(list->messageArr().empty());
}

// Fills one home cell in its home, notification and topic layouts in turn, then checks the message
// centre cell. Reusing the cell shows that each fill replaces what the one before left behind.
TEST_F(KindListsTest, TheHomeCellShowsItsThreeLayouts) {
    auto cell = ui::ClassRegistry::shared().create<NotificationTableViewCell>("NotificationTableViewCell");
    ASSERT_TRUE(cell);
    struct Case {
        std::string sendTime;
        std::string content;
        bool dot;
        std::string date;
        std::string text;
    };
    // One cell throughout, as a table reuses it.
    const Case cases[] = {
        {"2016-05-03 08:30:00", "", true, "2016-05-03", "老师没有布置作业"},
        {"05-03", "背课文", false, "05-03", "背课文"},
        {"", "抄写", false, "", "抄写"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.sendTime);
        LatestOneMessageDTO record;
        record.sendTime = test.sendTime;
        record.messageContent = test.content;
        cell->creatHomeViewWorkCellItem_showAttendanceSign(record, test.dot);
        EXPECT_EQ(cell->sendTime()->text(), test.date);
        EXPECT_EQ(cell->notificationContent()->text(), test.text);
        EXPECT_EQ(cell->attendanceRemindSignImage()->isHidden(), !test.dot);
    }
    // The button is a square with a margin of 10 inside a cell 0.190625 of the screen high. On a
    // screen 568 high that is 108.275 - 20 = 88.275 a side.
    const double side = ui::Screen::main().height() * 0.190625 - 20;
    EXPECT_EQ(cell->homeworkOneHundredBtn()->frame(), (ui::Rect{10, 10, side, side}));
    cell->homeworkOneHundredBtnAction(*cell->homeworkOneHundredBtn());  // no delegate: nothing

    HomeworkListOutboxListDTO notice;
    notice.sendUserName = "张老师";
    notice.messageContent = "明天放假";
    cell->creatNotificationTableViewCellItem(notice);
    EXPECT_EQ(cell->teacherName()->text(), "张老师");
    EXPECT_EQ(cell->notificationContent()->text(), "明天放假");
    // The home layout showed the time in this same cell, so the notification layout has to hide it
    // actively.
    EXPECT_TRUE(cell->sendTime()->isHidden());
    cell->creatTodayTopicCellItem();
    EXPECT_EQ(cell->teacherName()->text(), NotificationTableViewCell::kTodayTopic);

    auto centre = ui::ClassRegistry::shared().create<MessageCenterNotiTableViewCell>("MessageCenterNotiTableViewCell");
    ASSERT_TRUE(centre);
    // An arbitrary dictionary and null must lead to the same text: the content does not depend on
    // what is passed in.
    centre->setInfo(json{{"anything", 1}});
    const std::string first = centre->m_content->text();
    centre->setInfo(nullptr);
    EXPECT_EQ(centre->m_content->text(), first);
    EXPECT_EQ(centre->m_platformLab->text(), MessageCenterNotiTableViewCell::kPlatformText);
    EXPECT_EQ(centre->m_timeLab->text(), "今天");
}

}  // namespace
}  // namespace lumesca::test
