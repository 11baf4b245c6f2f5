/*
 * Drives the teacher's message list through its columns, months, pages, row taps and cancelled
 * sends, and checks both the requests and the rows. The gateway names each row after its column
 * and page, so the row ids alone tell which request filled the table. Gates hold replies back so
 * that a test can decide their order, and failingPages makes a chosen page fail. One test also
 * runs the new-message poll beside the list, because the list marks messages seen while a poll may
 * be waiting for its answer.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "homeschool/HomeAndeSchoolViewController.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/NotificationCenter.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/SelectMonthView.h"
#include "widgets/SpeCommonTableView.h"
#include "widgets/UnderlineButton.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The teacher's list on a gateway that answers each column and page with rows named after them:
// "in-<page>-<n>" received, "out-<page>-<n>" sent, two rows a page.
class TeacherListTest : public HomeSchoolListFixture {
  protected:
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        logInTeacher();
        // Goes through the fixture's answer method at each call, so pages added to failingPages
        // during a test take effect on the next request.
        onList([this](const ServerCall& call) { return answer(call); });
    }

    // Type 2 is the sent column and anything else counts as received: type 3, page 1 gives
    // "in-1-1" and "in-1-2". A request without a page would show up as "?" in the ids.
    ServerReply answer(const ServerCall& call) {
        const std::string prefix = call.field("type") == "2" ? "out-" : "in-";
        const std::string pageText = call.field("page").value_or("?");
        if (failingPages.contains(prefix + pageText)) {
            // The entry is removed as it is used, so a page fails once and the retry succeeds.
            failingPages.erase(prefix + pageText);
            return ServerReply::httpError(500);
        }
        std::vector<json> rows;
        for (int n = 1; n <= 2; ++n) {
            rows.push_back(row(prefix + pageText + "-" + std::to_string(n), "2", "内容"));
        }
        return ServerReply::encrypted(page(std::move(rows)));
    }

    std::shared_ptr<HomeAndeSchoolViewController> showList() {
        return show<HomeAndeSchoolViewController>("HomeAndeSchoolViewController");
    }
    bool tapColumn(int tag) { return driver->tap(driver->findByTag(tag)); }
    // Starts the table's footer refresh, which is what a pull-up does.
    void loadMore(const HomeAndeSchoolViewController& list) { list.tableView()->_footer()->beginRefreshing(); }

    // Keys are the column prefix and the page, such as "out-3".
    std::set<std::string> failingPages;
};

TEST_F(TeacherListTest, OpensOnTheInboxOfThisMonthAndMarksEveryClassSeen) {
    // The classes must exist before the list shows, because showing it sends one seen mark for
    // each of them.
    addClassGroup("101");
    addClassGroup("102");
    const auto list = showList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "家校互动");

    const auto calls = listCalls();
    // Exactly one list request: opening must not load the other column as well.
    ASSERT_EQ(calls.size(), 1u);
    const ServerCall& first = calls.front();
    EXPECT_TRUE(first.signatureValid);
    EXPECT_EQ(first.field("type"), "3");
    EXPECT_EQ(first.field("smsMessageType"), "6");
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("time"), kMonth);
    EXPECT_EQ(first.field("pageSize"), "10");
    EXPECT_EQ(first.field("studentid"), "0");
    EXPECT_EQ(first.field("keyValue"), "");
    EXPECT_TRUE(waitForRows(*list, {"in-1-1", "in-1-2"}));

    EXPECT_TRUE(driver->findByText("收件箱"));
    EXPECT_TRUE(driver->findByText("发件箱"));
    EXPECT_FALSE(driver->findByText("课程表")) << "the strip has two columns";
    // Control 2000 is the inbox column, and the underline marks it as the chosen one.
    EXPECT_TRUE(std::dynamic_pointer_cast<UnderlineButton>(driver->findByTag(2000))->isShowUnderLine());

    // One list request and two marks make three calls. The marks go out on their own, so the test
    // waits for them before collecting.
    ASSERT_TRUE(waitUntil([this] { return gateway.calls().size() >= 3; }));
    std::set<std::string> marked;
    for (const auto& call : gateway.calls()) {
        if (call.command == "getNewNotice") {
            // The field is itself JSON text, an object whose last_notice array holds the entries.
            // Pairs such as "1:101" go into a set, so neither order nor repeats matter.
            const json notice = json::parse(call.field("last_notice").value_or("{}"));
            for (const auto& entry : notice.at("last_notice")) {
                marked.insert(entry.at("type").get<std::string>() + ":" + entry.at("classid").get<std::string>());
            }
        }
    }
    EXPECT_EQ(marked, (std::set<std::string>{"1:101", "1:102"}));
}

// The login's poll is answered only after the list has marked the class's messages seen: its count for
// them is posted as the mark left it, while a count the mark did not touch stays.
TEST_F(TeacherListTest, APollAnsweredAfterTheListMarkedTheClassSeenDoesNotBringTheBadgeBack) {
    addClassGroup("101");
    auto pollGate = std::make_shared<ReplyGate>();
    gateway.onCommand("getNewNotice", [pollGate](const ServerCall& call) {
        const json asked = json::parse(call.field("last_notice").value_or("{}")).at("last_notice");
        // Both requests use the same command. A mark is told by its single entry with a type other
        // than "0"; everything else is taken as the poll.
        const bool isMark = asked.size() == 1 && asked.front().at("type") != "0";
        if (!isMark) {
            ServerReply poll = ServerReply::encrypted(
                {{"result", "1"},
                 {"list",
                  {{{"type", "1"}, {"classid", "101"}, {"id", "120"}, {"num", 4}},
                   {{"type", "2"}, {"classid", "101"}, {"id", "77"}, {"num", 3}}}}});
            // Only the poll is held back. Both answers report message 120 with a count of 4, so
            // any difference in what is posted comes from the app and not from the server.
            poll.gate = pollGate;
            return poll;
        }
        return ServerReply::encrypted(
            {{"result", "1"}, {"list", {{{"type", "1"}, {"classid", "101"}, {"id", "120"}, {"num", 4}}}}});
    });
    std::vector<json> posted;
    const os::ObserverToken badges = os::NotificationCenter::defaultCenter().observe(
        kNewMsgNotification, [&posted](const os::Notification& note) {
            // Each post is flattened into its counters, so the sizes waited for below count
            // counters and not posts: 1 after the mark, 3 after the first poll, 5 after the
            // second.
            for (const auto& counter : note.userInfo.at("list")) {
                posted.push_back(counter);
            }
        });
    NewMsgManager::sharedInstance().getAllGroupIds();
    NewMsgManager::sharedInstance().GetNewMsgTurning();
    // The poll must have been asked before the list shows; otherwise the mark would not fall
    // between its question and its answer.
    ASSERT_TRUE(waitUntil([this] { return gateway.callCount() == 1; }));

    const auto list = showList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&posted] { return posted.size() == 1; })) << "the mark clears the badge";
    EXPECT_EQ(posted.front().at("num"), 0);
    pollGate->open();
    ASSERT_TRUE(waitUntil([&posted] { return posted.size() == 3; }));
    // The held poll said 4 for class 101, type 1, but the mark came after it was asked, so 0 is
    // posted. Type 2 was not marked and keeps its 3.
    EXPECT_EQ(posted[1], (json{{"type", "1"}, {"classid", "101"}, {"id", "120"}, {"num", 0}}))
        << "the messages just read are not new again";
    EXPECT_EQ(posted[2], (json{{"type", "2"}, {"classid", "101"}, {"id", "77"}, {"num", 3}}));

    // A poll asked after the mark counts from it.
    NewMsgManager::sharedInstance().GetNewMsgTurning();
    // The gate is open by now, so this poll is answered at once. Its two counters bring the total
    // to 5, and the same count of 4 now passes unchanged.
    ASSERT_TRUE(waitUntil([&posted] { return posted.size() == 5; }));
    EXPECT_EQ(posted[3].at("num"), 4);
}

TEST_F(TeacherListTest, ColumnsMonthsAndPagesAskForWhatIsShown) {
    const auto list = showList();
    ASSERT_TRUE(waitForRows(*list, {"in-1-1", "in-1-2"}));

    // Changing the column starts again at page 1, with the sent kinds in smsMessageType and the
    // month kept.
    ASSERT_TRUE(tapColumn(2001));
    ASSERT_TRUE(waitForRows(*list, {"out-1-1", "out-1-2"}));
    auto last = listCalls().back();
    EXPECT_EQ(last.field("type"), "2");
    EXPECT_EQ(last.field("smsMessageType"), "2,3,4,14");
    EXPECT_EQ(last.field("page"), "1");
    EXPECT_EQ(last.field("time"), kMonth);

    loadMore(*list);
    ASSERT_TRUE(waitForRows(*list, {"out-1-1", "out-1-2", "out-2-1", "out-2-2"}));
    EXPECT_EQ(listCalls().back().field("page"), "2");

    // A page that fails is asked for again by the next pull-up, and the rows stay meanwhile.
    failingPages.insert("out-3");
    // Page 3 fails here. The four rows of pages 1 and 2 stay, and currentPage stays at 2, so the
    // next pull-up works out page 3 again.
    loadMore(*list);
    ASSERT_TRUE(waitUntil([this] { return driver->findByText("请求失败") != nullptr; }));
    EXPECT_EQ(rowIds(*list).size(), 4u);
    EXPECT_EQ(list->currentPage(), 2) << "a page that failed is not counted";
    loadMore(*list);
    ASSERT_TRUE(waitForRows(*list, {"out-1-1", "out-1-2", "out-2-1", "out-2-2", "out-3-1", "out-3-2"}));
    const auto calls = listCalls();
    // The last two requests are both for page 3: the failed one and its retry.
    EXPECT_EQ(calls[calls.size() - 2].field("page"), "3");
    EXPECT_EQ(calls.back().field("page"), "3");
    EXPECT_EQ(list->currentPage(), 3);

    // Another month replaces the six rows with that month's first page instead of adding to them.
    ASSERT_TRUE(driver->tap(list->changeMonthView->previousMonthBtn()));
    ASSERT_TRUE(waitForRows(*list, {"out-1-1", "out-1-2"}));
    last = listCalls().back();
    EXPECT_EQ(last.field("time"), "201604");
    EXPECT_EQ(last.field("page"), "1");
    EXPECT_EQ(last.field("type"), "2") << "a month change keeps the column";
}

// The outbox's first page fails: the column shows no rows rather than the inbox's drawn as sent messages, and
// the next pull-up asks for the outbox's first page.
TEST_F(TeacherListTest, AColumnWhoseFirstPageFailsShowsNoneOfTheOtherColumnsRows) {
    const auto list = showList();
    ASSERT_TRUE(waitForRows(*list, {"in-1-1", "in-1-2"}));
    failingPages.insert("out-1");
    ASSERT_TRUE(tapColumn(2001));
    // The tip shows that the failure has been handled. Without this wait the rows might be checked
    // before the reply arrived.
    ASSERT_TRUE(waitUntil([this] { return driver->findByText("请求失败") != nullptr; }));
    EXPECT_TRUE(rowIds(*list).empty());
    EXPECT_EQ(list->tableView()->numberOfSections(), 0);

    // No page has been counted for the outbox yet, so the pull-up asks for page 1 and not page 2.
    loadMore(*list);
    ASSERT_TRUE(waitForRows(*list, {"out-1-1", "out-1-2"}));
    EXPECT_EQ(listCalls().back().field("page"), "1");
    EXPECT_EQ(listCalls().back().field("type"), "2");
}

TEST_F(TeacherListTest, ALateReplyOfAReplacedRequestLeavesTheRowsAlone) {
    const auto list = showList();
    ASSERT_TRUE(waitForRows(*list, {"in-1-1", "in-1-2"}));

    auto inboxGate = std::make_shared<ReplyGate>();
    auto outboxGate = std::make_shared<ReplyGate>();
    // Installed after the first load, so the inbox rows already shown stay as they are while each
    // later reply waits at its column's gate.
    onList([this, inboxGate, outboxGate](const ServerCall& call) {
        ServerReply reply = answer(call);
        if (call.field("type") == "3") {
            // A recognisable id in the held inbox reply, which would appear among the rows if that
            // reply were still applied.
            reply.body["data"][0]["id"] = "late-inbox";
            reply.gate = inboxGate;
        } else {
            reply.gate = outboxGate;
        }
        return reply;
    });
    list->tableView()->_header()->beginRefreshing();  // the inbox again, held back
    ASSERT_TRUE(waitUntil([this] { return listCalls().size() == 2; }));
    // The outbox, held back too (the column is switched under the waiting view, which a finger cannot).
    list->selectionColumsView->btnAction(*std::dynamic_pointer_cast<ui::Control>(driver->findByTag(2001)));
    ASSERT_TRUE(waitUntil([this] { return listCalls().size() == 3; }));

    // The replaced inbox request is answered first, while the outbox is still waiting. Its rows
    // must be dropped, but the refresh indicator must end all the same.
    inboxGate->open();
    ASSERT_TRUE(waitUntil([&] { return !list->tableView()->_header()->isRefreshing(); }))
        << "the dropped reply still ends the indicators";
    EXPECT_TRUE(rowIds(*list).empty()) << "no inbox rows in the outbox";

    // The reply of the current request still fills the table after the older one was dropped.
    outboxGate->open();
    EXPECT_TRUE(waitForRows(*list, {"out-1-1", "out-1-2"}));
}

TEST_F(TeacherListTest, RowsOpenTheirDetailScreens) {
    // One row for each path: a received homework, a received notice with an empty subject name,
    // and a sent remark that carries a cancel flag.
    onList([](const ServerCall& call) {
        if (call.field("type") == "2") {
            return ServerReply::encrypted(page({row("71", "3", "评语", {{"isCancle", "1"}})}));
        }
        return ServerReply::encrypted(page({row("61", "14", "作业"), row("62", "2", "通知", {{"subjectName", ""}})}));
    });
    const auto list = showList();
    ASSERT_TRUE(waitForRows(*list, {"61", "62"}));
    // An empty subject name becomes "不限" in the model itself, and the cell then shows it in
    // brackets.
    EXPECT_EQ(list->homeworkListArr()[1]->subjectName, "不限");
    EXPECT_EQ(cellAt(*list, 1)->homeworkListDate()->text(), "[不限]");

    ASSERT_TRUE(list->tableView()->tapRow({0, 0}));
    ASSERT_TRUE(list->tableView()->tapRow({1, 0}));
    // The two inbox pushes are copied before returning to the list. The outbox push is added from
    // the end of the record afterwards.
    auto opened = pushedScreens();
    navigation->popToRootViewController(false);
    driver->advance(1);
    ASSERT_TRUE(tapColumn(2001));
    ASSERT_TRUE(waitForRows(*list, {"71"}));
    ASSERT_TRUE(list->tableView()->tapRow({0, 0}));
    opened.push_back(pushedScreens().back());

    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].className, "PHomeworkDetailViewController");
    // A received row picks its screen by kind, 14 for homework and 2 for a notice, and hands over
    // the column's tag, its id, its kind and type 3.
    EXPECT_EQ(opened[0].arguments,
              (json{{"initWithBtnTag", 2000}, {"setDataMarkId", "61"}, {"setSmsMEssageType", "14"}, {"setType", "3"}}));
    EXPECT_EQ(opened[1].className, "PNotificationDetailViewController");
    EXPECT_EQ(opened[1].arguments,
              (json{{"initWithBtnTag", 2000}, {"setDataMarkId", "62"}, {"setSmsMEssageType", "2"}, {"setType", "3"}}));
    EXPECT_EQ(opened[2].className, "SendDetailViewController");
    // A sent row goes to the one sent detail, with id, kind and cancel flag in that order.
    EXPECT_EQ(opened[2].arguments, (json{{"initWithMessage_Type_Cancel", {"71", "3", "1"}}}));
}

TEST_F(TeacherListTest, CancellingATimedSendAsksFirstAndReloadsWhateverTheServerSays) {
    // Counts outbox loads only, so that the first load and the reload after the cancel get
    // different rows. The inbox is answered empty.
    int outboxLoads = 0;
    onList([&outboxLoads](const ServerCall& call) {
        if (call.field("type") != "2") {
            return ServerReply::encrypted(page({}));
        }
        ++outboxLoads;
        // After the first load the timed message has moved down a row.
        if (outboxLoads == 1) {
            return ServerReply::encrypted(page({row("81", "2", "定时通知", {{"isCancle", "1"}})}));
        }
        return ServerReply::encrypted(
            page({row("82", "2", "另一条", {{"isCancle", "1"}}), row("81", "2", "定时通知", {{"isCancle", "1"}})}));
    });
    // The server refuses the cancel, so the reload checked below cannot be explained by a success.
    gateway.onCommand("cancleSend", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"msg", "已发送，无法取消"}});
    });
    const auto list = showList();
    ASSERT_TRUE(tapColumn(2001));
    ASSERT_TRUE(waitForRows(*list, {"81"}));

    auto cell = cellAt(*list, 0);
    ASSERT_TRUE(cell && cell->cancleBtn());
    ASSERT_TRUE(driver->tap(cell->cancleBtn()));
    ASSERT_TRUE(driver->findByText("确定要取消定时发送吗?"));
    // Button 0 backs out of the question, so no cancel request may have been sent.
    ASSERT_TRUE(answerCommonAlert(0));
    EXPECT_FALSE(gateway.lastCall("cancleSend"));

    ASSERT_TRUE(driver->tap(cell->cancleBtn()));
    // Button 1 confirms. The request must name message 81, the row whose button was pressed.
    ASSERT_TRUE(answerCommonAlert(1));
    ASSERT_TRUE(waitUntil([this] { return gateway.lastCall("cancleSend").has_value(); }));
    EXPECT_EQ(gateway.lastCall("cancleSend")->field("id"), "81");
    // The new order, with 82 above 81, can come only from a second load, and that load asks for
    // the outbox's first page.
    ASSERT_TRUE(waitForRows(*list, {"82", "81"})) << "refused, still reloaded";
    EXPECT_EQ(listCalls().back().field("type"), "2");
    EXPECT_EQ(listCalls().back().field("page"), "1");
}

}  // namespace
}  // namespace lumesca::test
