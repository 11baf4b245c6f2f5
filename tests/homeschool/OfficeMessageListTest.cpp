/*
 * Runs the homework list, the office message list and the office message detail screen against a
 * scripted gateway, checking both what they ask for and what they show. A test puts a controller
 * into a navigation controller, hands that to the driver, acts on the screen, then waits for a
 * request or a visible change before it asserts. SentListsTest scripts the list replies, and
 * OfficeDetailTest builds on it with replies for the detail and for sending. The members
 * refusePage, gateFor and gate steer the default list replies, so a test sets them before it
 * causes the request they are meant for.
 */
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "foundation/FontSizeUtil.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/OfficeMessageDetailViewController.h"
#include "homeschool/OfficeMessageListViewController.h"
#include "homeschool/SendOfficeMessageViewController.h"
#include "homework/HomeworkDetailViewController.h"
#include "homework/HomeworkListViewController.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The sent lists on the loopback gateway: each page's rows are named after the list type and page asked.
class SentListsTest : public HomeSchoolListFixture {
  protected:
    // One handler serves both list commands, so the two screens see the same rows for the same
    // type and page: type 2, page 1 gives "t2-p1-a" and "t2-p1-b". A request without one of the
    // fields gets "?" in its row ids, which makes the omission show up in a failed comparison.
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        logInTeacher();
        // The handler captures the fixture itself, not copies of its settings, so a change to
        // refusePage or gateFor in the middle of a test applies to the next request.
        const auto answer = [this](const ServerCall& call) {
            const std::string page = call.field("page").value_or("?");
            const std::string type = call.field("type").value_or("?");
            // In a list reply a "result" of "0" is a refusal, and its "msg" is the text the tests
            // look for on screen. The second row's text is much longer than the first's, which
            // lets a test tell measured row heights from fixed ones.
            ServerReply reply = ServerReply::encrypted(
                refusePage == page ? json{{"result", "0"}, {"msg", "列表忙"}}
                                   : page_({row("t" + type + "-p" + page + "-a", "1", "短文",
                                                {{"subjectName", ""}, {"recvUserName", "甲;乙"}}),
                                            row("t" + type + "-p" + page + "-b", "1",
                                                "一段长一些的文字，一段长一些的文字，一段长一些的文字，一段长一些的文字")}));
            // The key is type and page joined by a slash, so "2/1" holds the first page of type 2.
            // The gate goes onto this one reply; clearing gateFor afterwards does not let go of a
            // reply already held.
            if (gateFor == type + "/" + page) {
                reply.gate = gate;
            }
            return reply;
        };
        onList(answer);
        gateway.onCommand("getOfficeMessageList", answer);
    }

    // Inside the SetUp handler a local string called page hides the function of that name, so the
    // handler reaches it through this one.
    static json page_(std::vector<json> rows) { return page(std::move(rows)); }

    // Keeps the order in which the gateway lists its calls, so front() is the first office list
    // request and back() the latest. Requests of the homework list are read through listCalls()
    // instead.
    std::vector<ServerCall> officeCalls() const {
        std::vector<ServerCall> found;
        for (auto& call : gateway.calls()) {
            if (call.command == "getOfficeMessageList") {
                found.push_back(std::move(call));
            }
        }
        return found;
    }

    // Returns once both rows of type 2, page 1 are in, so a caller starts from a loaded first
    // page. The checks in here do not stop the test, hence the callers' own ASSERT_TRUE on the
    // result. It relies on the default row ids; tests that script other rows build the screen
    // themselves.
    std::shared_ptr<OfficeMessageListViewController> showOfficeList() {
        auto list = ui::ClassRegistry::shared().create<OfficeMessageListViewController>("OfficeMessageListViewController");
        EXPECT_TRUE(list);
        navigation = ui::make<ui::NavigationController>(list);
        driver.emplace(navigation);
        EXPECT_TRUE(waitForRows(*list, {"t2-p1-a", "t2-p1-b"}));
        return list;
    }

    // Starts the footer's refresh as a pull-up would and returns at once, so callers have to wait
    // for the rows or for the footer to end.
    static void loadMore(const HomeSchoolMessageListViewController& list) {
        list.tableView()->_footer()->beginRefreshing();
    }

    // Compared with the page field alone, so a refusal applies to that page of whatever type is
    // asked.
    std::string refusePage;
    std::string gateFor;
    // Shared by the test and the replies it holds: opening it lets go every reply that was given
    // it.
    std::shared_ptr<ReplyGate> gate = std::make_shared<ReplyGate>();
};

TEST_F(SentListsTest, TheHomeworkListPagesItsKindAndOpensItsDetailAndComposer) {
    const auto list = show<HomeworkListViewController>("HomeworkListViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForRows(*list, {"t2-p1-a", "t2-p1-b"}));
    const auto first = listCalls().front();
    EXPECT_EQ(first.field("time"), kMonth);
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("type"), "2");
    EXPECT_EQ(first.field("keyValue"), "");
    EXPECT_EQ(first.field("smsMessageType"), "14");
    EXPECT_EQ(list->title(), "作业");
    EXPECT_EQ(list->homeworkListArr()[0]->subjectName, "不限");

    // Each row as high as its own text, in the 16-point font at the screen width less 60, plus 115.
    auto& table = *list->tableView();
    for (int row = 0; row < 2; ++row) {
        const auto text = list->homeworkListArr()[static_cast<std::size_t>(row)]->messageContent.value_or("");
        // The expected height is worked out with the same measuring call, not written as a number,
        // because it depends on the font and the screen width. On a screen 320 wide the text would
        // wrap at 260.
        const double measured =
            FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(16),
                                                          static_cast<int>(ui::Screen::main().width() - 60))
                .height;
        EXPECT_DOUBLE_EQ(*list->heightForRow(table, {0, row}), measured + 115) << row;
    }
    // Guards against a measurement that comes out the same for both rows, which the comparison
    // above could not notice.
    EXPECT_LT(*list->heightForRow(table, {0, 0}), *list->heightForRow(table, {0, 1}));

    ASSERT_TRUE(table.tapRow({0, 1}));
    driver->advance(1);
    const auto detail = std::dynamic_pointer_cast<HomeworkDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dataMarkId, "t2-p1-b");
    // Popped without animation, so the list is in front again when its pencil is tapped on the
    // next line.
    navigation->popViewController(false);
    ASSERT_TRUE(tapBarPencil()) << "the pencil shows where it writes a new one";
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController()->className(), "HomeworkViewController");
}

TEST_F(SentListsTest, TheSearchFieldHeadsTheTableAndItsKeyboardCanBeDismissed) {
    const auto list = show<HomeworkListViewController>("HomeworkListViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForRows(*list, {"t2-p1-a", "t2-p1-b"}));
    EXPECT_EQ(list->tableView()->tableHeaderView(), list->searchBar);
    driver->advance(1);  // the first page's waiting view fades out
    const auto& dismiss = list->hiddenKeyboardBtn();
    EXPECT_TRUE(dismiss->isHidden());

    list->searchBar->searchField()->becomeFirstResponder();
    driver->runPending();
    EXPECT_FALSE(dismiss->isHidden()) << "the dismiss button covers the table while the keyboard shows";
    list->searchBar->searchField()->typeText("春游");
    // Tapped through the driver and not called directly, so the button has to be reachable on
    // screen.
    ASSERT_TRUE(driver->tap(dismiss));
    driver->runPending();
    EXPECT_FALSE(list->searchBar->searchField()->isFirstResponder());
    EXPECT_TRUE(dismiss->isHidden());
    // Ending the editing searches, as the search button does.
    ASSERT_TRUE(waitUntil([&] { return listCalls().back().field("keyValue") == "春游"; }));
    EXPECT_EQ(listCalls().back().field("page"), "1");
}

TEST_F(SentListsTest, ARefusedNextPageIsAskedAgainAndALateMonthIsDropped) {
    const auto list = show<HomeworkListViewController>("HomeworkListViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForRows(*list, {"t2-p1-a", "t2-p1-b"}));
    // Set before the pull-up, because the handler reads it when the request arrives. The first
    // page is already in, so only the next one is refused.
    refusePage = "2";
    loadMore(*list);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("列表忙") != nullptr; }));
    ASSERT_TRUE(waitForRows(*list, {"t2-p1-a", "t2-p1-b"}));
    refusePage.clear();
    loadMore(*list);
    ASSERT_TRUE(waitForRows(*list, {"t2-p1-a", "t2-p1-b", "t2-p2-a", "t2-p2-b"}));
    EXPECT_EQ(listCalls().back().field("page"), "2") << "the refused page is asked for again";

    // The next month's first page is held; the month after answers first and stays.
    gateFor = "2/1";
    // Forty days on is past the end of the current month whatever the day, as no month is longer
    // than 31 days.
    list->nextMonthBtnActionSelectMonthViewDelegate(os::now() + 40 * 86400.0);
    // Three requests came before: page 1, the refused page 2, and page 2 again. The held month is
    // therefore the fourth and the month after it the fifth.
    ASSERT_TRUE(waitUntil([&] { return listCalls().size() == 4; }));
    // Both months ask for type 2, page 1, so the key must be cleared before the second request, or
    // that reply would be held as well.
    gateFor.clear();
    list->nextMonthBtnActionSelectMonthViewDelegate(os::now() + 70 * 86400.0);
    // The list held four rows before, so a size of two shows that the new month's page has
    // replaced them and was not added to them.
    ASSERT_TRUE(waitUntil([&] { return listCalls().size() == 5 && list->homeworkListArr().size() == 2; }));
    const std::string lastMonth = listCalls().back().field("time").value_or("");
    EXPECT_EQ(list->currentSelectDate, lastMonth);
    gate->open();
    // Nothing visible marks a dropped reply. The test waits for the header to finish and runs what
    // is pending, so that the late reply has had its chance to do harm before the rows are
    // counted.
    ASSERT_TRUE(waitUntil([&] { return !list->tableView()->_header()->isRefreshing(); }));
    driver->runPending();
    EXPECT_EQ(list->homeworkListArr().size(), 2u) << "the superseded month's reply is dropped";
    // Paging has to go on from the month that stayed: its page 2 brings the two rows to four.
    loadMore(*list);
    ASSERT_TRUE(waitUntil([&] { return list->homeworkListArr().size() == 4; }));
    EXPECT_EQ(listCalls().back().field("page"), "2");
    EXPECT_EQ(listCalls().back().field("time"), lastMonth);
}

TEST_F(SentListsTest, TheOfficeListAsksByTabAndDropsTheOtherTabsLateReply) {
    const auto list = showOfficeList();
    ASSERT_TRUE(list);
    const auto first = officeCalls().front();
    EXPECT_EQ(first.field("time"), kMonth);
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("type"), "2");
    EXPECT_EQ(first.field("keyValue"), "");
    EXPECT_EQ(first.field("smsMessageType"), "1");
    EXPECT_EQ(first.field("studentid"), "");
    EXPECT_EQ(list->title(), "办公短信");
    EXPECT_EQ(list->tableView()->frame().y(), 104);
    // This row carries the long text and still gets 70, where the homework list would measure it.
    EXPECT_EQ(*list->heightForRow(*list->tableView(), {0, 1}), 70);
    // The tab buttons' names do not match their use here: replyBtn goes with type 2, the sent
    // messages, and callPhoneBtn with type 1, the received ones.
    EXPECT_TRUE(list->bottomView()->replyBtn()->isSelected());

    // "收件箱" is held; "发件箱" is chosen again before it answers. The waiting view covers the tabs while a
    // page loads, so after the first tap the tabs are chosen as the bar reports them.
    gateFor = "1/1";
    driver->advance(1);  // the first page's waiting view fades out
    ASSERT_TRUE(driver->tapText("收件箱"));
    // Calls the delegate method that belongs to the given button, so a tab can be chosen even
    // while the waiting view would catch a tap.
    const auto choose = [&list](const std::shared_ptr<ui::Button>& tab) {
        if (tab == list->bottomView()->replyBtn()) {
            list->replyBtnActionDelegate(*tab);
        } else {
            list->callPhoneBtnActionDelegate(*tab);
        }
    };
    ASSERT_TRUE(waitUntil([&] { return officeCalls().size() == 2; }));
    EXPECT_EQ(officeCalls().back().field("type"), "1");
    EXPECT_TRUE(list->bottomView()->callPhoneBtn()->isSelected());
    gateFor.clear();
    choose(list->bottomView()->replyBtn());
    ASSERT_TRUE(waitUntil([&] { return officeCalls().size() == 3; }));
    // Opened only after the third request has been seen, so the type 1 reply arrives when type 2
    // is the chosen tab again.
    gate->open();
    ASSERT_TRUE(waitForRows(*list, {"t2-p1-a", "t2-p1-b"}));
    driver->runPending();
    // The wait above may already be met before the late reply is dealt with, so the rows are
    // compared once more after the pending work has run.
    EXPECT_EQ(rowIds(*list), (std::vector<std::string>{"t2-p1-a", "t2-p1-b"}));

    choose(list->bottomView()->callPhoneBtn());
    ASSERT_TRUE(waitForRows(*list, {"t1-p1-a", "t1-p1-b"}));
    loadMore(*list);
    ASSERT_TRUE(waitForRows(*list, {"t1-p1-a", "t1-p1-b", "t1-p2-a", "t1-p2-b"}));
    EXPECT_EQ(officeCalls().back().field("type"), "1");
    EXPECT_EQ(officeCalls().back().field("page"), "2");

    // A received one opens with the reply and call bar; a sent one without.
    ASSERT_TRUE(list->tableView()->tapRow({0, 2}));
    driver->advance(1);
    auto detail = std::dynamic_pointer_cast<OfficeMessageDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dataMarkId, "t1-p2-a");
    EXPECT_TRUE(detail->isShowBottomView);
    EXPECT_EQ(detail->sendOrRecieveType, "1");
    navigation->popViewController(false);
    choose(list->bottomView()->replyBtn());
    ASSERT_TRUE(waitForRows(*list, {"t2-p1-a", "t2-p1-b"}));
    ASSERT_TRUE(list->tableView()->tapRow({0, 0}));
    driver->advance(1);
    detail = std::dynamic_pointer_cast<OfficeMessageDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->isShowBottomView);
    navigation->popViewController(false);

    ASSERT_TRUE(tapBarPencil()) << driver->dump();
    driver->advance(1);
    const auto composer = std::dynamic_pointer_cast<SendOfficeMessageViewController>(navigation->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_TRUE(composer->isShowRecipientList);
}

// Another month or search whose first page fails shows none of the rows it left, which belong to another
// month or text.
TEST_F(SentListsTest, AMonthOrSearchWhoseFirstPageFailsShowsNoneOfTheRowsItLeft) {
    // Each case leaves the starting list in its own way, by month or by search text, and has to
    // end with the same empty table.
    const struct {
        const char* name;
        std::function<void(HomeworkListViewController&)> switchTo;
    } cases[] = {
        {"next month",
         [](HomeworkListViewController& list) {
             list.nextMonthBtnActionSelectMonthViewDelegate(os::now() + 40 * 86400.0);
         }},
        {"previous month",
         [](HomeworkListViewController& list) {
             list.previousMonthBtnActionSelectMonthViewDelegate(os::now() - 40 * 86400.0);
         }},
        {"search",
         [](HomeworkListViewController& list) {
             list.searchBar->searchField()->typeText("春游");
             list.searchButtonClicked(*list.searchBar);
         }},
    };
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.name);
        // Only the starting month without a search text gets rows. Every other request fails with
        // status 500, so the first page loads and the one after the switch does not.
        onList([](const ServerCall& call) {
            if (call.field("time") != kMonth || call.field("keyValue") != "") {
                return ServerReply::httpError(500);
            }
            return ServerReply::encrypted(page_({row("this-month", "14", "作业")}));
        });
        const auto list = show<HomeworkListViewController>("HomeworkListViewController");
        ASSERT_TRUE(list);
        ASSERT_TRUE(waitForRows(*list, {"this-month"}));
        // Counted just before the switch, so the wait below is for a request made by this case,
        // whatever the earlier cases left behind.
        const std::size_t asked = listCalls().size();
        tried.switchTo(*list);
        ASSERT_TRUE(waitUntil(
            [&] { return listCalls().size() > asked && driver->findByText("请求失败") != nullptr; }));
        EXPECT_TRUE(rowIds(*list).empty());
        // The table is asked as well as the rows behind it, since an emptied list with a table not
        // reloaded would still show the old messages.
        EXPECT_EQ(list->tableView()->numberOfRows(0), 0);
    }
}

// "收件箱" whose first page is refused or fails shows no rows: the sent ones would be drawn as received and
// open with the reply and call bar.
TEST_F(SentListsTest, AnOfficeTabWhoseFirstPageDoesNotComeShowsNoneOfTheOtherTabsRows) {
    const struct {
        const char* name;
        ServerReply received;
        const char* tip;
    } cases[] = {
        {"refused", ServerReply::encrypted({{"result", "0"}, {"msg", "收件箱忙"}}), "收件箱忙"},
        {"failed", ServerReply::httpError(500), "请求失败"},
    };
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.name);
        // Replaces the default handler for this case. The reply is copied into the handler, and
        // type 1 gets it on every request while type 2 goes on answering with "sent-" and the page
        // number.
        gateway.onCommand("getOfficeMessageList", [received = tried.received](const ServerCall& call) {
            if (call.field("type") == "1") {
                return received;
            }
            const std::string sent = "sent-" + call.field("page").value_or("");
            return ServerReply::encrypted(page_({row(sent, "1", "已发")}));
        });
        const auto list = ui::ClassRegistry::shared().create<OfficeMessageListViewController>(
            "OfficeMessageListViewController");
        ASSERT_TRUE(list);
        navigation = ui::make<ui::NavigationController>(list);
        driver.emplace(navigation);
        ASSERT_TRUE(waitForRows(*list, {"sent-1"}));

        list->callPhoneBtnActionDelegate(*list->bottomView()->callPhoneBtn());
        ASSERT_TRUE(waitUntil([&] { return driver->findByText(tried.tip) != nullptr; }));
        // The chosen tab stays selected although its page did not come; the list does not fall
        // back to the sent messages.
        EXPECT_TRUE(list->bottomView()->callPhoneBtn()->isSelected());
        EXPECT_TRUE(rowIds(*list).empty());
        EXPECT_EQ(list->tableView()->numberOfRows(0), 0);
    }
}

// The office list keeps its search field out of sight: the first message heads the table.
TEST_F(SentListsTest, TheOfficeListsFirstMessageHeadsTheTable) {
    const auto list = showOfficeList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->searchBar);
    EXPECT_FALSE(list->searchBar->window()) << "the search field shows nowhere";
    // The first row starts at the very top of the table's content, so no header takes up room
    // above it. The homework list, by contrast, has its search bar there.
    EXPECT_NEAR(list->tableView()->rectForRow({0, 0}).y(), 0, 0.001);
}

// The pencil that writes a new message stands on the title's line, as the bar's word buttons do, and a
// screen reader names it.
TEST_F(SentListsTest, TheListsPencilSitsOnTheTitleLineAndHasAName) {
    const auto list = showOfficeList();
    ASSERT_TRUE(list);
    std::shared_ptr<ui::Button> pencil;
    // The button is recognised by the name of its background picture. Should several buttons carry
    // that picture, the last one found is used.
    for (const auto& button : driver->findAll<ui::Button>()) {
        if (const auto picture = button->currentBackgroundImage(); picture && picture->name() == "setting") {
            pencil = button;
        }
    }
    ASSERT_TRUE(pencil);
    ASSERT_FALSE(pencil->isHidden());
    // The bar's title label is 34 high from y 25.
    EXPECT_DOUBLE_EQ(pencil->convertRect(pencil->bounds(), nullptr).midY(), 25 + 34 / 2.0);
    EXPECT_FALSE(pencil->accessibilityLabel().empty());
}

TEST_F(SentListsTest, TheOfficeTabHalvesMeetSquareWithNoGroundInTheirCorners) {
    const auto list = showOfficeList();
    ASSERT_TRUE(list);
    // Drawn at two pixels to the point, which is why the coordinates below are doubled before a
    // pixel is read.
    const auto drawn = ui::render(*list->bottomView(), 2.0);
    const auto navy = img::Pixel{0x00, 0x32, 0x65, 0xFF};
    for (const auto& half : {list->bottomView()->replyBtn(), list->bottomView()->callPhoneBtn()}) {
        const ui::Rect frame = half->frame();
        // Read on the half's centre line, 4 pixels or 2 points above its lower edge. This colour
        // is what the four corners are held against.
        const auto middle = drawn.at(static_cast<int>(2 * frame.midX()), static_cast<int>(2 * frame.maxY()) - 4);
        EXPECT_NE(middle, navy) << half->currentTitle() << ": the half's own picture";
        // Half a point inside each corner.
        for (const auto& [x, y] : {std::pair{frame.minX(), frame.minY()}, std::pair{frame.maxX() - 1, frame.minY()},
                                   std::pair{frame.minX(), frame.maxY() - 1},
                                   std::pair{frame.maxX() - 1, frame.maxY() - 1}}) {
            // A rounded or cut corner would let another colour through here. For a half reaching
            // from 0 to 160 points, x is 0 or 159, which gives pixel 1 or pixel 319, the last of
            // 320.
            EXPECT_EQ(drawn.at(static_cast<int>(2 * x) + 1, static_cast<int>(2 * y) + 1), middle)
                << half->currentTitle() << " at " << x << "," << y;
        }
    }
}

TEST_F(SentListsTest, AnOfficeDeletionRemovesTheDeletedMessageOnlyWhenTheServerTakesIt) {
    // A gate apart from the fixture's own, so the deletion can be held while list replies go
    // through.
    auto deleteGate = std::make_shared<ReplyGate>();
    // Atomic, so that the handler may read it from a thread other than the one the test changes it
    // on.
    std::atomic<bool> refuse{true};
    gateway.onCommand("deleteMessage", [deleteGate, &refuse](const ServerCall&) {
        if (refuse) {
            // Deletion replies count the other way round from list replies: here "ret" of "1" is
            // the refusal and "0" the success, whereas a list's "result" of "0" is the refusal.
            return ServerReply::encrypted({{"ret", "1"}, {"msg", "不能删除"}});
        }
        ServerReply reply = ServerReply::encrypted({{"ret", "0"}, {"msg", "删除成功"}});
        reply.gate = deleteGate;
        return reply;
    });
    const auto list = showOfficeList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->tableView()->pressRowAction({0, 1}, "删除"));
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("不能删除") != nullptr; }));
    EXPECT_EQ(rowIds(*list), (std::vector<std::string>{"t2-p1-a", "t2-p1-b"}));
    const auto refused = gateway.lastCall("deleteMessage");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field("id"), "t2-p1-b");
    EXPECT_EQ(refused->field("type"), "2");
    EXPECT_EQ(refused->field("smsMessageType"), "1");

    refuse = false;
    ASSERT_TRUE(list->tableView()->pressRowAction({0, 1}, "删除"));
    // The refused deletion counts too, so two calls mean that the second has reached the gateway.
    // Its reply is still behind deleteGate.
    ASSERT_TRUE(waitUntil([&] { return gateway.calls().size() > 0 && !refuse && [&] {
        int deletes = 0;
        for (const auto& call : gateway.calls()) {
            deletes += call.command == "deleteMessage";
        }
        return deletes == 2;
    }(); }));
    // A refresh puts another message in front while the deletion is on its way.
    gateway.onCommand("getOfficeMessageList", [](const ServerCall&) {
        return ServerReply::encrypted(
            page_({row("new", "1", "新的"), row("t2-p1-a", "1", "短文"), row("t2-p1-b", "1", "短文")}));
    });
    list->tableView()->_header()->beginRefreshing();
    ASSERT_TRUE(waitForRows(*list, {"new", "t2-p1-a", "t2-p1-b"}));
    deleteGate->open();
    ASSERT_TRUE(waitUntil([&] { return list->homeworkListArr().size() == 2; }));
    // The refresh moved "t2-p1-b" from row 1 to row 2. Removing by the row that was pressed would
    // have taken "t2-p1-a", so the message has to be found by its id when the reply comes.
    EXPECT_EQ(rowIds(*list), (std::vector<std::string>{"new", "t2-p1-a"}));
    EXPECT_TRUE(driver->findByText("删除成功"));
}

// The server's list moves up by one at each deletion it takes, and pages by ten: the next page goes on
// after the rows shown, so no message is skipped however many were deleted before the pull-up.
TEST_F(SentListsTest, ANextPageAfterDeletionsShowsEveryMessageOnce) {
    // The rows and their lock are owned jointly with the two handlers, so they last as long as
    // either handler does. The lock keeps a deletion from changing the rows while a page is being
    // cut from them.
    const auto serverRows = std::make_shared<std::vector<std::string>>();
    for (int n = 1; n <= 25; ++n) {
        serverRows->push_back("m" + std::to_string(n));
    }
    const auto serverLock = std::make_shared<std::mutex>();
    gateway.onCommand("getOfficeMessageList", [serverRows, serverLock](const ServerCall& call) {
        const std::scoped_lock lock(*serverLock);
        // Pages count from 1: page 3 starts at index 20 and, with 25 rows, ends after index 24. A
        // page past the end starts beyond the last row, so the loop does not run and the reply has
        // no rows.
        const std::size_t first = (std::stoul(call.field("page").value_or("1")) - 1) * 10;
        std::vector<json> rows;
        for (std::size_t at = first; at < std::min(first + 10, serverRows->size()); ++at) {
            rows.push_back(row((*serverRows)[at], "1", "办公"));
        }
        return ServerReply::encrypted(page_(std::move(rows)));
    });
    gateway.onCommand("deleteMessage", [serverRows, serverLock](const ServerCall& call) {
        const std::scoped_lock lock(*serverLock);
        // Erases by id, so every later message moves up one place and the page borders shift with
        // it.
        std::erase(*serverRows, call.field("id").value_or(""));
        return ServerReply::encrypted({{"ret", "0"}, {"msg", "删除成功"}});
    });
    auto list = ui::ClassRegistry::shared().create<OfficeMessageListViewController>(
        "OfficeMessageListViewController");
    ASSERT_TRUE(list);
    navigation = ui::make<ui::NavigationController>(list);
    driver.emplace(navigation);
    ASSERT_TRUE(waitUntil([&] { return list->homeworkListArr().size() == 10; }));
    loadMore(*list);
    // Waits for the footer as well as the rows, so that paging is over before the first deletion
    // starts.
    ASSERT_TRUE(waitUntil([&] {
        return list->homeworkListArr().size() == 20 && !list->tableView()->_footer()->isRefreshing();
    }));

    // With m5 gone, rows 0 to 3 are m1 to m4 and row 4 is m6, so row 11 is m13.
    for (const int row : {4, 11}) {  // m5, then m13
        const std::size_t before = list->homeworkListArr().size();
        ASSERT_TRUE(list->tableView()->pressRowAction({0, row}, "删除"));
        ASSERT_TRUE(waitUntil([&] { return list->homeworkListArr().size() == before - 1; }));
    }
    // Now 18 rows are shown, ending in m20, and the server has 23. Its page 3 starts at index 20,
    // which is m23, so asking for it next would skip m21 and m22. Page 2 holds m12 and m14 to m22,
    // of which all but the last two are already shown and must not appear twice.
    for (std::size_t before = 0;
         before != list->homeworkListArr().size();) {  // pull up until a page adds nothing
        before = list->homeworkListArr().size();
        loadMore(*list);
        ASSERT_TRUE(waitUntil([&] { return !list->tableView()->_footer()->isRefreshing(); }));
        driver->runPending();
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 25; ++n) {
        if (n != 5 && n != 13) {
            expected.push_back("m" + std::to_string(n));
        }
    }
    // Comparing the whole sequence catches a skipped message, a doubled one and a wrong order
    // alike.
    EXPECT_EQ(rowIds(*list), expected);
}

// ---- Detail ----

class OfficeDetailTest : public SentListsTest {
  protected:
    // The base set-up comes first, as it prepares the gateway and the login that the further
    // handlers build on.
    void SetUp() override {
        SentListsTest::SetUp();
        gateway.onCommand("getOfficeMessageDetail", [](const ServerCall& call) {
            // Only the id "timed" gets a real sending time; any other id gets a single blank. The
            // attachment array has no entries, so voice and photos have nothing to show.
            json data{{"sendName", "李主任"},
                      {"sendPhone", "13800138000"},
                      {"msgContent", "明天开会"},
                      {"presendTime", call.field("id") == "timed" ? "2016-05-20 08:00" : " "},
                      {"userGroupIds", "12"},
                      {"userGroupTypes", "3"},
                      {"msgAttachment", json::array()}};
            return ServerReply::encrypted({{"result", "1"}, {"data", data}});
        });
        gateway.onCommand("sendOfficeMessage", [](const ServerCall&) {
            return ServerReply::encrypted({{"result", "1"}});
        });
    }

    // Type "1" also turns the bottom bar on, the same pairing the list uses when it opens a
    // message. The detail is pushed onto a plain root controller, and the wait ends once the reply
    // has been turned into the object the screen reads. A second call in the same test replaces
    // the navigation and the driver.
    std::shared_ptr<OfficeMessageDetailViewController> openDetail(const std::string& id, const std::string& type) {
        auto detail = ui::make<OfficeMessageDetailViewController>();
        detail->initWithSomeInfo_isShowBottomView_sendOrRecieveType(id, type == "1", type);
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        driver.emplace(navigation);
        navigation->pushViewController(detail, false);
        EXPECT_TRUE(waitUntil([&] { return detail->messageDetailHomeAndSchoolDto != nullptr; }));
        driver->advance(1);  // the waiting view fades out
        return detail;
    }
};

TEST_F(OfficeDetailTest, ASentMessageHasNoBarAndATimedOneATallerSenderRow) {
    const auto sent = openDetail("timed", "2");
    const auto asked = gateway.lastCall("getOfficeMessageDetail");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->field("id"), "timed");
    EXPECT_EQ(asked->field("type"), "2");
    EXPECT_EQ(asked->field("smsMessageType"), "1");
    EXPECT_EQ(asked->field("studentid"), "");
    EXPECT_EQ(sent->title(), "办公短信详情");
    EXPECT_FALSE(driver->findByText("回复"));
    auto& table = *sent->tableView();
    // The sending time makes the sender row 30 higher than the 60 it has without one.
    EXPECT_EQ(*sent->heightForRow(table, {0, 0}), 90);
    EXPECT_EQ(*sent->heightForRow(table, {2, 0}), 0) << "no voice";
    EXPECT_EQ(*sent->heightForRow(table, {3, 0}), 0) << "no photos";

    // From here on the driver looks at this second screen, so the check that a sent message has no
    // reply button had to come before.
    const auto received = openDetail("plain", "1");
    EXPECT_EQ(*received->heightForRow(*received->tableView(), {0, 0}), 60) << "a single blank is no time";
    EXPECT_TRUE(driver->findByText("回复"));
    EXPECT_TRUE(driver->findByText("拨打电话"));
}

TEST_F(OfficeDetailTest, AReplyAnswersTheSenderWithTheMessagesGroups) {
    const auto detail = openDetail("m-77", "1");
    ASSERT_TRUE(driver->tapText("回复"));
    driver->runPending();
    const auto composer = std::dynamic_pointer_cast<SendOfficeMessageViewController>(navigation->topViewController());
    ASSERT_TRUE(composer);
    // Lays the table out first, so that the recipient row has a cell for cellForRow to return.
    composer->homeworkTableView->layoutIfNeeded();
    EXPECT_EQ(composer->recipientPerson, "李主任");
    const auto recipients =
        std::dynamic_pointer_cast<HomeworkTableViewCell>(composer->homeworkTableView->cellForRow({0, 0}));
    ASSERT_TRUE(recipients && recipients->addRecipientBtn);
    EXPECT_TRUE(recipients->addRecipientBtn->isHidden()) << "a reply has no add button";

    composer->homeworkContent->becomeFirstResponder();
    composer->homeworkContent->paste("收到");
    // Ends the editing before the send button is tapped, as a user leaving the field would.
    composer->homeworkContent->resignFirstResponder();
    ASSERT_TRUE(driver->tapText("发送"));
    // Sending is confirmed in an alert first; the request is awaited only after its button 1 has
    // been chosen.
    ASSERT_TRUE(answerCommonAlert(1));
    ASSERT_TRUE(waitUntil([&] { return gateway.lastCall("sendOfficeMessage").has_value(); }));
    const auto sent = *gateway.lastCall("sendOfficeMessage");
    // The reply is tied to the message it answers by the id the detail was opened with. The
    // recipient is the sender's phone number, and both group fields are taken over from the detail
    // reply.
    EXPECT_EQ(sent.field("msgId"), "m-77");
    EXPECT_EQ(sent.field("userIds"), "13800138000");
    EXPECT_EQ(sent.field("userGroupIds"), "12");
    EXPECT_EQ(sent.field("userGroupTypes"), "3");
    EXPECT_EQ(sent.field("groupIds"), "");
    EXPECT_EQ(sent.field("messageContent"), "收到");
}

TEST_F(OfficeDetailTest, CallingDialsTheSendersNumber) {
    openDetail("m-1", "1");
    ASSERT_TRUE(driver->tapText("拨打电话"));
    driver->runPending();
    // The opener is shared, so the last address is compared and not the number of them.
    const auto opened = os::URLOpener::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "tel://13800138000");
}

}  // namespace
}  // namespace lumesca::test
