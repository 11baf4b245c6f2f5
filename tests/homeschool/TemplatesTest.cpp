/*
 * Drives the template screens through a simulated window against a scripted gateway, and checks
 * what they send, show and announce. The fixture builds its answers from the request's own type,
 * page and keyword, so a row id such as "2-1-2" tells which request produced it, and tests compare
 * row ids and the gateway's log of calls. Each test shows a screen, acts on it by tap, swipe or
 * refresh, then lets the clock and the replies catch up before it checks. Deletions link the
 * screens through the "delete" notification, which the fixture counts.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "homeschool/SendNotificationViewController.h"
#include "homework/ChooseModeViewController.h"
#include "homework/DeleteJump.h"
#include "homework/HomeworkModeViewController.h"
#include "homework/ManageModeViewController.h"
#include "homework/ModelTabController.h"
#include "homework/TemplateSearchViewController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "support/ReplyFence.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Whether a label under `view` (the view included) shows `text`.
bool showsText(const ui::View& view, const std::string& text) {
    // The whole text must be equal, not a part of it. Visibility is not looked at, so a tip counts
    // as shown until its label leaves the tree or changes its text.
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) {
        return true;
    }
    for (const auto& child : view.subviews()) {
        if (showsText(*child, text)) {
            return true;
        }
    }
    return false;
}

// A logged-in teacher whose gateway keeps two templates a page per kind, named "<type>-<page>-<n>" (the
// search's "<keyword>/<type>-<page>-<n>"), deletes templates as `deleteReply` says, and refuses the pages
// listed in `refusedPages`.
class TemplatesTest : public HomeSchoolListFixture {
  protected:
    // The handlers capture the fixture and read its members at each call, so a test that changes
    // `refusedPages` or `deleteReply` affects the next request without registering a handler
    // again.
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        replies.emplace();
        logInTeacher();
        gateway.onCommand("userTemplateList", [this](const ServerCall& call) {
            return answerPage(call, call.field("type").value_or("?") + "-");
        });
        // The keyword goes into the id so that search rows cannot be mistaken for list rows: type
        // 2, page 1 gives "2-1-1" from the list and "春游/2-1-1" from a search for 春游.
        gateway.onCommand("userTemplateSearch", [this](const ServerCall& call) {
            return answerPage(call, call.field("keyword").value_or("?") + "/" + call.field("type").value_or("?") + "-");
        });
        gateway.onCommand("userTemplateDelete", [this](const ServerCall&) { return ServerReply::encrypted(deleteReply); });
        // Counts each post of the name, whoever sends it, including one a test posts itself.
        deletions = os::NotificationCenter::defaultCenter().observe(
            "delete", [this](const os::Notification&) { ++deletePosts; });
    }

    void TearDown() override {
        // The order matters: counting stops first, then outstanding replies are drained while the
        // handlers' captured fixture is still whole, and the base is torn down last.
        deletions.reset();
        // The gateway's handlers reach into this test: nothing may be under way when it goes.
        EXPECT_TRUE(replies->waitForEveryReply());
        replies.reset();
        HomeSchoolListFixture::TearDown();
    }

    // A field the request lacks becomes "?", so a call without a page yields ids like "2-?-1",
    // which match no expected list and fail the test visibly.
    ServerReply answerPage(const ServerCall& call, const std::string& prefix) {
        const std::string pageText = call.field("page").value_or("?");
        // A refusal is still a normal encrypted reply, with result "0" and a message; it differs
        // from a transport failure, which a test produces with an HTTP error.
        if (refusedPages.count(pageText)) {
            return ServerReply::encrypted({{"result", "0"}, {"msg", "稍后再试"}});
        }
        json rows = json::array();
        // Two rows come back although the screens ask for ten, so the paging tests also depend on
        // a short page not ending the list.
        for (int n = 1; n <= 2; ++n) {
            const std::string id = prefix + pageText + "-" + std::to_string(n);
            rows.push_back({{"id", id}, {"title", "标题 " + id}, {"text", "正文 " + id}});
        }
        return ServerReply::encrypted({{"result", "1"}, {"data", rows}});
    }

    // Moves the clock, then waits until every exchange the client has begun has been answered and handled, so
    // that a check that nothing was sent, or nothing changed, cannot pass only because it came early.
    void advanceAndSettle(double seconds) {
        // The clock moves first so that requests started by timers are already under way when the
        // wait begins. A failed ASSERT here leaves this helper alone: the failure is recorded, but
        // the calling test goes on.
        driver->advance(seconds);
        ASSERT_TRUE(replies->waitForEveryReply());
    }

    // Keeps the gateway's order, which lets tests take front() as the first request of a command
    // and back() as the latest.
    std::vector<ServerCall> callsOf(const std::string& command) const {
        std::vector<ServerCall> found;
        for (auto& call : gateway.calls()) {
            if (call.command == command) {
                found.push_back(std::move(call));
            }
        }
        return found;
    }
    // "<type>:<page>" of every list request, in order.
    std::vector<std::string> listPages() const {
        std::vector<std::string> pages;
        for (const auto& call : callsOf("userTemplateList")) {
            pages.push_back(call.field("type").value_or("?") + ":" + call.field("page").value_or("?"));
        }
        return pages;
    }

    static std::vector<std::string> ids(const TemplateRowsViewController& list) {
        std::vector<std::string> found;
        for (const auto& row : list.templateListArr) {
            found.push_back(row.templateId);
        }
        return found;
    }
    // A missing header or footer counts as idle; one that is still refreshing makes the result
    // false.
    static bool atRest(const TemplateRowsViewController& list) {
        const auto& table = list.tableView();
        return !(table->_header() && table->_header()->isRefreshing()) &&
               !(table->_footer() && table->_footer()->isRefreshing());
    }
    // Asking for rest as well as the rows lets the next step begin a refresh from an idle table.
    // When a reload returns the same rows this can hold before the reload starts, so such tests
    // wait on the request count or the spinner instead.
    static bool waitForIds(const TemplateRowsViewController& list, const std::vector<std::string>& expected) {
        return waitUntil([&] { return atRest(list) && ids(list) == expected; });
    }

    // `screen` as the first screen above a plain root, in a key window.
    void showOverRoot(const std::shared_ptr<ui::ViewController>& screen) {
        // The plain root leaves something beneath the screen to pop back to. Each call replaces
        // the navigation and the driver, which gives the tests that loop over cases a new window
        // per case.
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        driver.emplace(navigation);
        navigation->pushViewController(screen, false);
        driver->runPending();
    }

    // The notice composer with its template button pressed: the container over it.
    std::shared_ptr<ModelTabController> openFromNoticeComposer() {
        // Kept in a member so that tests can read the picked text from the composer after the
        // container has closed.
        composer = ui::ClassRegistry::shared().create<SendNotificationViewController>("SendNotificationViewController");
        showOverRoot(composer);
        composer->toolBarBtnActionDelegate(2);
        // The push has to be over before the top controller is read. If some other screen is on
        // top, the cast gives null, which the callers assert on.
        driver->advance(1);
        return std::dynamic_pointer_cast<ModelTabController>(navigation->topViewController());
    }

    static std::shared_ptr<ChooseModeViewController> chooser(const ModelTabController& tabs, std::size_t index) {
        // An index past the last tab throws from at(), while a tab holding another kind of
        // controller gives null.
        return std::dynamic_pointer_cast<ChooseModeViewController>(tabs.viewControllers().at(index));
    }

    json deleteReply = {{"result", "1"}, {"msg", "删除成功"}};
    // Page numbers as the text of the request's "page" field, applied to list and search alike.
    std::set<std::string> refusedPages;
    // Optional so that SetUp and TearDown choose when it begins and ends, instead of the fixture's
    // constructor and destructor.
    std::optional<ReplyFence> replies;
    int deletePosts = 0;
    os::ObserverToken deletions;
    std::shared_ptr<SendNotificationViewController> composer;
};

// Both ways of picking must put the template's text into the composer, but they announce it
// differently: the list pick posts "modelhaspass" and the search pick does not.
TEST_F(TemplatesTest, TheNoticeComposerPicksFromTheNoticeListAndFromItsSearch) {
    std::vector<std::string> passed;
    // The token must live as long as the test body, because the observer writes to the local
    // `passed`. any_cast throws if the notification carries anything but a std::string.
    auto passes = os::NotificationCenter::defaultCenter().observe("modelhaspass", [&](const os::Notification& note) {
        passed.push_back(std::any_cast<std::string>(note.object));
    });

    auto tabs = openFromNoticeComposer();
    ASSERT_TRUE(tabs) << "the template button opens the container";
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_TRUE(tabs->btn2->isSelected());
    EXPECT_TRUE(tabs->isTabBarHidden()) << "the strip is the selector";
    const auto notices = chooser(*tabs, 1);
    ASSERT_TRUE(waitForIds(*notices, {"2-1-1", "2-1-2"}));
    EXPECT_EQ(listPages(), std::vector<std::string>{"2:1"}) << "tabs never shown ask for nothing";
    EXPECT_EQ(callsOf("userTemplateList").front().field("pageSize"), "10");
    EXPECT_EQ(notices->title(), "模版选择");

    // Row 1 is the second row, id "2-1-2", so its text is "正文 2-1-2". The composer has it before
    // the clock moves; closing the container takes the second that follows.
    ASSERT_TRUE(notices->tableView()->tapRow({0, 1}));
    EXPECT_EQ(composer->homeworkContentStr, "正文 2-1-2");
    EXPECT_EQ(passed, std::vector<std::string>{"正文 2-1-2"});
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController(), composer) << "the container closes";

    // The search: nothing goes out until the search key; a pick closes search and container at once.
    tabs = (composer->toolBarBtnActionDelegate(2), driver->advance(1),
            std::dynamic_pointer_cast<ModelTabController>(navigation->topViewController()));
    ASSERT_TRUE(tabs);
    // Taken from the container now on top, since `notices` belongs to the one that closed.
    const auto again = chooser(*tabs, 1);
    ASSERT_TRUE(waitForIds(*again, {"2-1-1", "2-1-2"}));
    again->searchBackgroundBtnAction(*again->searchBackgroundBtn);
    driver->advance(1);
    const auto search = std::dynamic_pointer_cast<TemplateSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    // "0" is a search opened for picking and "1" one opened from management; the value decides
    // whether a tap hands the text back or opens the deletion page.
    EXPECT_EQ(search->enterType, "0");
    search->searchBar->setText("春游");
    // Runs whatever the text change may have queued, so a search started by typing would show up
    // in the next check.
    driver->runPending();
    EXPECT_TRUE(callsOf("userTemplateSearch").empty());
    search->searchBar->pressReturn();
    ASSERT_TRUE(waitForIds(*search, {"春游/2-1-1", "春游/2-1-2"}));
    // Copied out of the vector that callsOf returns, which is gone at the end of the statement.
    const auto asked = callsOf("userTemplateSearch").front();
    EXPECT_EQ(asked.field("keyword"), "春游");
    EXPECT_EQ(asked.field("page"), "1");
    EXPECT_EQ(asked.field("pageSize"), "10");
    EXPECT_EQ(asked.field("type"), "2");

    ASSERT_TRUE(search->tableView()->tapRow({0, 0}));
    // Checked with no clock movement after the tap, so an animated close of either screen would
    // fail here.
    EXPECT_EQ(navigation->topViewController(), composer) << "both screens close without animation";
    EXPECT_EQ(composer->homeworkContentStr, "正文 春游/2-1-1");
    EXPECT_EQ(passed.size(), 1u) << "a search pick posts nothing";
}

// Follows one deletion through three lists: the search in front, the notice chooser it covers and
// the homework chooser behind another tab. Only a list on show may reload; the others wait until
// they next appear.
TEST_F(TemplatesTest, ADeletionFromTheSendMenuReloadsEveryOpenListAsItShowsAndSaysSo) {
    auto tabs = ui::ClassRegistry::shared().create<ModelTabController>("ModelTabController");
    ASSERT_TRUE(tabs);
    showOverRoot(tabs);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    for (std::size_t index = 0; index < 4; ++index) {
        // Created by name and given no controllers, the container supplies four choosers in
        // management mode and starts at index 0.
        EXPECT_TRUE(chooser(*tabs, index)->isManagement());
    }
    // Each of the two tabs must have loaded once before the deletion, as the request counts below
    // start from "14:1" and "2:1".
    ASSERT_TRUE(waitForIds(*chooser(*tabs, 0), {"14-1-1", "14-1-2"}));
    tabs->indexchange(*tabs->btn2);
    const auto notices = chooser(*tabs, 1);
    ASSERT_TRUE(waitForIds(*notices, {"2-1-1", "2-1-2"}));

    notices->searchBackgroundBtnAction(*notices->searchBackgroundBtn);
    driver->advance(1);
    const auto search = std::dynamic_pointer_cast<TemplateSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->enterType, "1");
    search->searchBar->setText("通知");
    search->searchBar->pressReturn();
    ASSERT_TRUE(waitForIds(*search, {"通知/2-1-1", "通知/2-1-2"}));

    ASSERT_TRUE(search->tableView()->tapRow({0, 1}));
    const auto page = std::dynamic_pointer_cast<DeleteJump>(search->presentedViewController());
    ASSERT_TRUE(page) << "a management pick opens the deletion page";
    EXPECT_TRUE(driver->findByText("标题 通知/2-1-2"));
    ASSERT_TRUE(driver->tapText("删除"));
    EXPECT_TRUE(driver->findByText(DeleteJump::kConfirmText));
    // Button 1 confirms the deletion; the cancelling test answers 0.
    ASSERT_TRUE(answerCommonAlert(1));
    EXPECT_FALSE(search->presentedViewController()) << "the page closes before the reply";

    ASSERT_TRUE(waitUntil([&] { return deletePosts == 1; }));
    EXPECT_EQ(callsOf("userTemplateDelete").front().field("id"), "通知/2-1-2");
    // Each list still shows its old rows while its reload is out: its own spinner going is the sign the reply
    // came (one that stayed for good would fail here, at the ceiling).
    const auto spinning = [](TemplateRowsViewController& list) {
        // A spinner and a text tip are told apart by the HUD's mode, so a tip on the view does not
        // count as spinning.
        const auto huds = ui::ProgressHUD::allForView(list.view());
        return std::ranges::any_of(huds, [](const auto& hud) { return hud->mode() == ui::HUDMode::Indeterminate; });
    };
    const auto reloadedAndSaidSo = [&](TemplateRowsViewController& list) {
        SCOPED_TRACE(list.className());
        // The reloaded rows equal the old ones, so ids cannot show that the reply came; an idle
        // table without a spinner and with rows can.
        ASSERT_TRUE(waitUntil([&] { return atRest(list) && !spinning(list) && !list.templateListArr.empty(); }))
            << "its reload never came back";
        // Half a second falls inside the tip's 2 s, and the 3 s advanced later outlast it.
        driver->advance(0.5);
        EXPECT_TRUE(showsText(*list.view(), "模板删除成功")) << "the reply leaves the tip";
        for (const auto& hud : ui::ProgressHUD::allForView(list.view())) {
            EXPECT_NE(hud->mode(), ui::HUDMode::Indeterminate) << "no spinner is left";
        }
    };
    // The search shows, and reloads at once; the notice chooser beneath it and the homework chooser behind
    // its tab reload as each next appears, and the two never visited not at all.
    ASSERT_TRUE(waitUntil([&] { return callsOf("userTemplateSearch").size() == 2; }));
    reloadedAndSaidSo(*search);
    EXPECT_EQ(listPages(), (std::vector<std::string>{"14:1", "2:1"})) << "the covered choosers wait";
    driver->advance(3);
    EXPECT_FALSE(showsText(*search->view(), "模板删除成功")) << "the tip lasts its 2 s";

    // Popping the search makes the notice chooser appear and adds "2:1"; pressing btn1 then shows
    // the homework chooser and adds "14:1", which fixes the order expected below.
    navigation->popViewController(false);
    reloadedAndSaidSo(*notices);
    tabs->indexchange(*tabs->btn1);
    reloadedAndSaidSo(*chooser(*tabs, 0));
    EXPECT_EQ(listPages(), (std::vector<std::string>{"14:1", "2:1", "2:1", "14:1"}));
    advanceAndSettle(1);
    EXPECT_EQ(listPages().size(), 4u) << "each reloads once";
}

// Two ways to fail: the gateway refuses and its own message is shown, or the transport fails and a
// fixed text is shown. In both the rows stay and no notification goes out.
TEST_F(TemplatesTest, ARefusedOrFailedDeletionSaysWhyAndPostsNothing) {
    struct Case {
        json reply;
        bool transportFailure;
        std::string shown;
    };
    // The failing transport comes last because its handler takes the place of the fixture's for
    // the rest of the test; a refusal case after it would never have its reply used.
    const Case cases[] = {{{{"result", "0"}, {"msg", "模板不存在"}}, false, "模板不存在"},
                          {json::object(), true, "请求失败"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.shown);
        if (test.transportFailure) {
            gateway.onCommand("userTemplateDelete", [](const ServerCall&) { return ServerReply::httpError(500); });
        } else {
            deleteReply = test.reply;
        }
        auto tabs = ui::ClassRegistry::shared().create<ModelTabController>("ModelTabController");
        showOverRoot(tabs);
        const auto homework = chooser(*tabs, 0);
        ASSERT_TRUE(waitForIds(*homework, {"14-1-1", "14-1-2"}));
        // The gateway's log runs on across the cases, so the count is taken afresh: 1 in the first
        // case, 2 in the second.
        const auto pagesBefore = listPages().size();

        ASSERT_TRUE(homework->tableView()->tapRow({0, 0}));
        ASSERT_TRUE(driver->tapText("删除"));
        ASSERT_TRUE(answerCommonAlert(1));
        ASSERT_TRUE(waitUntil([&] { return driver->findByText(test.shown) != nullptr; }));
        EXPECT_EQ(deletePosts, 0);
        advanceAndSettle(2);
        EXPECT_EQ(listPages().size(), pagesBefore) << "nothing reloads";
        EXPECT_EQ(ids(*homework), (std::vector<std::string>{"14-1-1", "14-1-2"}));
    }
}

TEST_F(TemplatesTest, CancellingTheConfirmationClosesThePageAndDeletesNothing) {
    auto tabs = ui::ClassRegistry::shared().create<ModelTabController>("ModelTabController");
    showOverRoot(tabs);
    const auto homework = chooser(*tabs, 0);
    ASSERT_TRUE(waitForIds(*homework, {"14-1-1", "14-1-2"}));
    ASSERT_TRUE(homework->tableView()->tapRow({0, 0}));
    ASSERT_TRUE(driver->tapText("删除"));
    ASSERT_TRUE(answerCommonAlert(0));
    // The page is gone as soon as the alert is answered; the second of settling after it would
    // bring out a deletion sent late.
    EXPECT_FALSE(homework->presentedViewController());
    advanceAndSettle(1);
    EXPECT_TRUE(callsOf("userTemplateDelete").empty());
}

TEST_F(TemplatesTest, ARefusedLoadMoreIsAskedForAgainAndALateReplyOfTheOldTabIsDropped) {
    auto list = ui::make<HomeworkModeViewController>();
    showOverRoot(list);
    ASSERT_TRUE(waitForIds(*list, {"14-1-1", "14-1-2"}));

    refusedPages = {"2"};
    list->tableView()->_footer()->beginRefreshing();
    // A refused page leaves the ids as they were, so the request count shows that the load-more
    // really went out.
    ASSERT_TRUE(waitUntil([&] { return atRest(*list) && listPages().size() == 2; }));
    EXPECT_TRUE(showsText(*list->view(), "稍后再试"));
    EXPECT_EQ(list->requestPage(), 1) << "a refused page is not counted";
    // With page 2 accepted again, the same pull-up must ask for it: the counter stayed at 1 after
    // the refusal, so the next request is 1 + 1 = 2, and the counter reaches 2 once the rows
    // arrive.
    refusedPages.clear();
    list->tableView()->_footer()->beginRefreshing();
    ASSERT_TRUE(waitForIds(*list, {"14-1-1", "14-1-2", "14-2-1", "14-2-2"}));
    EXPECT_EQ(listPages(), (std::vector<std::string>{"14:1", "14:2", "14:2"})) << "no page is skipped";
    EXPECT_EQ(list->requestPage(), 2);

    // The homework list asked again and held back; the notice tab answered meanwhile.
    auto gate = std::make_shared<ReplyGate>();
    // Type 14 replies are held at the gate while other types pass straight through. The handler
    // shares ownership of the gate, so it stays valid as long as the handler does.
    gateway.onCommand("userTemplateList", [this, gate](const ServerCall& call) {
        ServerReply reply = answerPage(call, call.field("type").value_or("?") + "-");
        if (call.field("type") == "14") {
            reply.gate = gate;
        }
        return reply;
    });
    list->tableView()->_header()->beginRefreshing();
    // The homework request must have left before the tab changes, or there would be no late reply
    // to drop.
    ASSERT_TRUE(waitUntil([&] { return listPages().size() == 4; }));
    list->notificationBtnAction(*list->notificationBtn);
    EXPECT_TRUE(list->templateListArr.empty()) << "a tab tap empties the rows at once";
    EXPECT_EQ(list->btnBottomLine->frame().x(), list->notificationBtn->frame().x());
    ASSERT_TRUE(waitForIds(*list, {"2-1-1", "2-1-2"}));
    // Releases the homework reply while the notice rows are showing; the steps after it give the
    // reply time to be handled, so the final check does not pass merely by coming first.
    gate->open();
    driver->runPending();
    ASSERT_TRUE(waitUntil([&] { return atRest(*list); }));
    driver->advance(0.1);
    EXPECT_EQ(ids(*list), (std::vector<std::string>{"2-1-1", "2-1-2"})) << "the homework reply came too late";
}

// The deletion's reply is held while a refresh moves the rows, which separates removal by template
// id from removal by row position.
TEST_F(TemplatesTest, TheManagementListDeletesTheTemplateItWasAskedToWhereverTheRowsMoved) {
    auto gate = std::make_shared<ReplyGate>();
    // Uneven rows on purpose: a numeric id, a null title and a missing text must all be read
    // without losing a row.
    gateway.onCommand("userTemplateList", [](const ServerCall&) {
        return ServerReply::encrypted(
            {{"result", "1"},
             {"data", {{{"id", 42}, {"title", "数字"}, {"text", "一"}}, {{"id", "b"}, {"title", nullptr}}}}});
    });
    gateway.onCommand("userTemplateDelete", [gate](const ServerCall&) {
        ServerReply reply = ServerReply::encrypted({{"result", "1"}, {"msg", "删除成功"}});
        reply.gate = gate;
        return reply;
    });
    auto list = ui::make<ManageModeViewController>();
    showOverRoot(list);
    ASSERT_TRUE(waitForIds(*list, {"42", "b"})) << "a number id is taken as its text";
    EXPECT_EQ(list->templateListArr[1].templateTitle, "") << "a null title is empty";
    EXPECT_EQ(list->title(), "模版管理");

    EXPECT_EQ(list->tableView()->swipeRow({0, 0}), std::vector<std::string>{"删除"});
    ASSERT_TRUE(list->tableView()->pressRowAction({0, 0}, "删除"));
    ASSERT_TRUE(waitUntil([&] { return callsOf("userTemplateDelete").size() == 1; }));
    EXPECT_EQ(callsOf("userTemplateDelete").front().field("id"), "42");
    // The rows change while the deletion is on its way.
    gateway.onCommand("userTemplateList", [](const ServerCall&) {
        return ServerReply::encrypted(
            {{"result", "1"}, {"data", {{{"id", "new"}, {"title", "新"}}, {{"id", 42}}, {{"id", "b"}}}}});
    });
    // The refresh moves "42" from row 0 to row 1. Removing row 0 when the reply comes would take
    // "new" away and leave "42" and "b"; removal by id leaves "new" and "b".
    list->tableView()->_header()->beginRefreshing();
    ASSERT_TRUE(waitForIds(*list, {"new", "42", "b"}));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return ids(*list) == std::vector<std::string>{"new", "b"}; }));
    EXPECT_TRUE(driver->findByText("删除成功"));
    EXPECT_EQ(deletePosts, 1) << "the deletion taken is announced, whichever list asked";

    // A commit for a row past the end sends nothing.
    list->commitEditingStyle(*list->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 5});
    advanceAndSettle(1);
    EXPECT_EQ(callsOf("userTemplateDelete").size(), 1u);
}

// A left swipe goes to the next tab and a right swipe to the previous one, and at either end the
// selection stays put: left on 0 gives 1, right on 2 gives 1, right on 0 and left on 3 change
// nothing.
TEST_F(TemplatesTest, TheStripAndTheSwipesSelectOneTabAtATime) {
    struct Case {
        const char* name;
        int startIndex;
        // Dereferenced by the loop without a check, so a new case has to give a direction.
        std::optional<ui::SwipeDirection> swipe;
        std::size_t selected;
    };
    const Case cases[] = {
        {"right on 作业", 0, ui::SwipeDirection::Right, 0},
        {"left on 办公短信", 3, ui::SwipeDirection::Left, 3},
        {"left on 作业", 0, ui::SwipeDirection::Left, 1},
        {"right on 评语", 2, ui::SwipeDirection::Right, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto tabs = ui::ClassRegistry::shared().create<ModelTabController>("ModelTabController");
        tabs->initwithV1_V2_V3_V4_index(ui::make<ChooseModeViewController>(), ui::make<ChooseModeViewController>(),
                                        ui::make<ChooseModeViewController>(), ui::make<ChooseModeViewController>(),
                                        test.startIndex);
        showOverRoot(tabs);
        ASSERT_TRUE(driver->swipe(tabs->strip(), *test.swipe));
        EXPECT_EQ(tabs->selectedIndex(), test.selected);
        const std::shared_ptr<ui::Button> buttons[] = {tabs->btn1, tabs->btn2, tabs->btn3, tabs->btn4};
        for (std::size_t index = 0; index < 4; ++index) {
            // All four buttons are compared, so a previous tab's button left marked fails as well
            // as a wrong selection.
            EXPECT_EQ(buttons[index]->isSelected(), index == test.selected) << index;
        }
    }

    auto tabs = ui::ClassRegistry::shared().create<ModelTabController>("ModelTabController");
    // Index 4 is one past the last of the four tabs, and the container is used here without being
    // shown in a window.
    tabs->initwithV1_V2_V3_V4_index(ui::make<ChooseModeViewController>(), ui::make<ChooseModeViewController>(),
                                    ui::make<ChooseModeViewController>(), ui::make<ChooseModeViewController>(), 4);
    for (const auto& button : {tabs->btn1, tabs->btn2, tabs->btn3, tabs->btn4}) {
        EXPECT_FALSE(button->isSelected()) << "an index above 3 marks no button";
    }
    tabs->indexchange(*tabs->btn3);
    // Pressed twice so that a button that toggled itself off would be caught.
    tabs->indexchange(*tabs->btn3);
    EXPECT_EQ(tabs->selectedIndex(), 2u) << "the selected tab's button keeps it";
    EXPECT_TRUE(tabs->btn3->isSelected());
}

// The keyword limit differs by route: the search key accepts any length tried here, while the
// refresh that follows a deletion refuses a keyword over 100 units.
TEST_F(TemplatesTest, TheSearchRefreshAfterADeletionKeepsItsLimitAndPagesOnSuccessOnly) {
    auto search = ui::make<TemplateSearchViewController>();
    search->setTemplateType("3");
    search->setEnterType("1");
    showOverRoot(search);
    advanceAndSettle(1);
    EXPECT_TRUE(callsOf("userTemplateSearch").empty()) << "nothing before the search key";

    // 101 is the first length above the limit.
    const std::string longKeyword(101, 'k');
    search->searchBar->setText(longKeyword);
    search->searchBar->pressReturn();
    ASSERT_TRUE(waitForIds(*search, {longKeyword + "/3-1-1", longKeyword + "/3-1-2"})) << "the search key has no limit";

    refusedPages = {"2"};
    search->tableView()->_footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return atRest(*search) && callsOf("userTemplateSearch").size() == 2; }));
    refusedPages.clear();
    search->tableView()->_footer()->beginRefreshing();
    // The second request for page 2 succeeds, so the list holds 2 + 2 = 4 rows, and three searches
    // have gone out in all.
    ASSERT_TRUE(waitUntil([&] { return atRest(*search) && callsOf("userTemplateSearch").size() == 3; }));
    EXPECT_EQ(callsOf("userTemplateSearch").back().field("page"), "2");
    EXPECT_EQ(search->templateListArr.size(), 4u);

    // Stands in for a real deletion. The clock does not move before the two texts are checked, so
    // the search must react while the post is being delivered.
    os::NotificationCenter::defaultCenter().post(os::Notification{"delete", {}, nullptr, nullptr});
    EXPECT_TRUE(showsText(*search->view(), "搜索内容不能大于100个字符"));
    EXPECT_TRUE(showsText(*search->view(), "模板删除成功"));
    advanceAndSettle(1);
    EXPECT_EQ(callsOf("userTemplateSearch").size(), 3u) << "a keyword over 100 units is not searched again";
    EXPECT_EQ(search->templateListArr.size(), 4u);
}

// The field edited after a search, without the search key: a pull-up continues the results shown, not page
// 2 of a text that was never searched; a pull-up before any search asks for nothing.
TEST_F(TemplatesTest, MoreResultsContinueTheSearchShownWhateverTheFieldHoldsSince) {
    auto search = ui::make<TemplateSearchViewController>();
    search->setTemplateType("3");
    search->setEnterType("1");
    showOverRoot(search);
    search->searchBar->setText("春");
    // The field holds text but no search has been made, so there are no results for the pull-up to
    // continue.
    search->tableView()->_footer()->beginRefreshing();
    advanceAndSettle(1);
    EXPECT_TRUE(callsOf("userTemplateSearch").empty()) << "nothing is searched before the search key";

    search->searchBar->pressReturn();
    ASSERT_TRUE(waitForIds(*search, {"春/3-1-1", "春/3-1-2"}));
    // From here the field and the results shown disagree: the field says 秋, while the pull-up must
    // ask for page 2 of 春.
    search->searchBar->setText("秋");
    search->tableView()->_footer()->beginRefreshing();
    ASSERT_TRUE(waitForIds(*search, {"春/3-1-1", "春/3-1-2", "春/3-2-1", "春/3-2-2"}));
    EXPECT_EQ(callsOf("userTemplateSearch").back().field("keyword"), "春");
    EXPECT_EQ(callsOf("userTemplateSearch").back().field("page"), "2");

    // Pressing the search key takes up the field's text, replaces the four old rows and starts
    // again at page 1. The last pull-up then has to bring 秋 page 2, which shows that both the
    // keyword and the page count were reset.
    search->searchBar->pressReturn();
    ASSERT_TRUE(waitForIds(*search, {"秋/3-1-1", "秋/3-1-2"}));
    search->tableView()->_footer()->beginRefreshing();
    ASSERT_TRUE(waitForIds(*search, {"秋/3-1-1", "秋/3-1-2", "秋/3-2-1", "秋/3-2-2"}));
}

}  // namespace
}  // namespace lumesca::test
