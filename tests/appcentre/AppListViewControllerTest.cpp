/*
 * Opens the app list screen against a loopback gateway, drives it by taps, pulls and direct
 * requests, and checks both the requests that arrived and the rows, texts and pixels that
 * resulted. A handler for "getAllApps" decides what each page holds, and the app ids are computed
 * from the request, so the ids on screen tell which reply they came from. Requests and replies are
 * asynchronous: a test first waits for a call, a row count or a tip, and only then checks the
 * state. The gateway's record of calls keeps growing through a test, so tests that loop over cases
 * count from where the case began.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppCentreFixture.h"
#include "api/HttpConnctionManager.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppListCell.h"
#include "appcentre/AppListViewController.h"
#include "appcentre/AppModel.h"
#include "appcentre/AppSiftViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/KeyedServerRows.h"
#include "support/ReplyFence.h"
#include "support/TextInk.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// Gives the tests a logged-in user, a default "getAllApps" answer with endless full pages, and
// helpers that turn calls and rows into plain lists that compare in one line.
class AppListViewControllerTest : public test::AppCentreFixture {
  protected:
    // The base SetUp has to run first, as it prepares what the login and the answer are stored in.
    // The answer is only a default: a test that installs its own for "getAllApps" takes over from
    // the next call on.
    void SetUp() override {
        AppCentreFixture::SetUp();
        logInAs("1");
        // Each page is full: page n holds apps 10n-9 to 10n; page "9" is refused.
        answerWith("getAllApps", [](const test::ServerCall& call) -> nlohmann::json {
            // A call without a page becomes "?", which std::stoi rejects with an exception, so a
            // missing field is not mistaken for page 1.
            const std::string page = call.field("page").value_or("?");
            if (page == "9") {
                return {{"result", "0"}, {"msg", "查询失败"}};
            }
            return goodReply(fullPage(10 * std::stoi(page) - 9));
        });
    }
    // A full page of apps numbered from `first`.
    static nlohmann::json fullPage(int first) {
        // The length follows kPageSize, while the first id passed in by the handlers assumes pages
        // of 10. If kPageSize changed, those formulas would have to change too, or neighbouring
        // pages would overlap or leave gaps.
        nlohmann::json page = nlohmann::json::array();
        for (int id = first; id < first + static_cast<int>(AppListViewController::kPageSize); ++id) {
            page.push_back(app(id));
        }
        return page;
    }
    // The ids of `count` apps numbered from `first`.
    static std::vector<std::int64_t> idsFrom(std::int64_t first, std::int64_t count) {
        std::vector<std::int64_t> found;
        for (std::int64_t id = first; id < first + count; ++id) {
            found.push_back(id);
        }
        return found;
    }
    // Goes through the class registry by name, and initialises before pushing so that the mode is
    // settled when the screen appears. False with empty data means the list of every app. It
    // returns without waiting for the first page, so a caller has to wait for rows before it looks
    // at them.
    std::shared_ptr<AppListViewController> openList() {
        auto list = ui::ClassRegistry::shared().create<AppListViewController>("AppListViewController");
        list->initWithFromMyApps_Data(false, nlohmann::ordered_json());
        push(list);
        return list;
    }
    // Keeps the order in which the gateway recorded the calls and shows a missing page as "?", so
    // that a malformed request makes the comparison fail instead of vanishing from it.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& call : calls("getAllApps")) {
            pages.push_back(call.field("page").value_or("?"));
        }
        return pages;
    }
    // A row without an id is listed as -1 rather than left out, so the result has one entry for
    // each row and a bad record shows up in the comparison.
    static std::vector<std::int64_t> ids(const AppListViewController& list) {
        std::vector<std::int64_t> found;
        for (const auto& app : list.dataList()) {
            found.push_back(app->appId.value_or(-1));
        }
        return found;
    }
};

// Walks from 10 to 20 to 30 rows and then pulls down, which must ask for page 1 and replace the
// rows, not append to them. Each step waits for the row count before the next request, so no two
// pages are under way together.
TEST_F(AppListViewControllerTest, PagesAdvanceOneAtATimeAndAPullDownStartsAgain) {
    const auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    const auto first = calls("getAllApps").front();
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("page_size"), "10");
    EXPECT_EQ(first.field("app_type"), "2");
    for (const char* filter : {"period", "user_type", "pay_state"}) {
        EXPECT_EQ(first.field(filter), "0") << filter;
    }
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 20; }));
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 30; }));
    list->tableView()->_header()->beginRefreshing();
    // Both conditions are needed: the fourth call is recorded when it reaches the gateway, which
    // is before its reply has cut the 30 rows back to 10.
    ASSERT_TRUE(waitUntil([&] { return calls("getAllApps").size() == 4 && list->dataList().size() == 10; }));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "1"}));
    EXPECT_EQ(ids(*list), idsFrom(1, 10));
}

// Renders the table into a bitmap and reads one pixel of the line between two rows, since a
// separator drawn by the table itself would not show in the cell's properties.
TEST_F(AppListViewControllerTest, BetweenRowsShowsOnlyEachRowsOwnLine) {
    answer("getAllApps", goodReply(nlohmann::json::array({app(1), app(2)})));
    const auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 2; }));
    auto& table = *list->tableView();
    table.layoutIfNeeded();
    constexpr double scale = 2;
    const img::Bitmap picture = ui::render(table, scale);
    ASSERT_FALSE(picture.empty());
    // The last pixel row of the first row, well right of where a table's own line would start.
    const double rowBottom = table.rectForRow({0, 0}).maxY() - table.bounds().minY();
    // rectForRow is in content coordinates, so the bounds' origin was taken off to get a position
    // in the picture. Points become pixels by the scale: x is 40 × 2 = 80, and a row ending at 60
    // points would be read at pixel row 119, the last one before the next row begins at 120.
    const img::Pixel line = picture.at(static_cast<int>(40 * scale), static_cast<int>(rowBottom * scale) - 1);
    EXPECT_EQ((std::vector<int>{line.r, line.g, line.b}), (std::vector<int>{0xE9, 0xE9, 0xE9}));
}

// The page number may move on only when a page has arrived. Page 2 fails once and is asked for
// again, giving the calls 1, 2, 2; had the failure counted, the second try would ask for page 3
// and apps 11 to 20 would be missing.
TEST_F(AppListViewControllerTest, AFailedLoadMoreAsksForTheSamePageAgain) {
    const auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    // Installed only after the first page is in, so that the failure hits page 2 alone.
    servers.gateway.onCommand("getAllApps", [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    list->requestData(false);
    ASSERT_TRUE(waitForCalls("getAllApps", 2));
    // The tip shows that the list has dealt with the failure. Without this wait the count of 10
    // would hold simply because the reply had not been handled yet.
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("网络异常") != nullptr; }));
    EXPECT_EQ(list->dataList().size(), 10u);
    answerWith("getAllApps", [](const test::ServerCall& call) {
        return goodReply(fullPage(10 * std::stoi(call.field("page").value_or("0")) - 9));
    });
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 20; }));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(ids(*list), idsFrom(1, 20));
}

// A refusal is a reply that arrives properly but has result "0", unlike an HTTP error, and its msg
// is what the user sees. The rows are 1 to 10 before the refresh as well, so the test waits for
// the text before comparing them.
TEST_F(AppListViewControllerTest, ARefusedRefreshKeepsTheRowsAndShowsTheServersText) {
    const auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    answer("getAllApps", {{"result", "0"}, {"msg", "查询失败"}});
    list->requestNotification();
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("查询失败") != nullptr; }));
    EXPECT_EQ(ids(*list), idsFrom(1, 10));
}

// Follows the choices from button tags to request fields. The tens hold the period, the hundreds
// the audience and the thousands the payment state, so tags 13, 103 and 1002 are sent as "3", "3"
// and "2".
TEST_F(AppListViewControllerTest, FilterChoicesAreSentAndResetConfirmSendsZeros) {
    const auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    list->settingBtnClicked();
    const auto sift = std::dynamic_pointer_cast<AppSiftViewController>(top());
    ASSERT_TRUE(sift);
    for (int tag : {13, 103, 1002}) {
        ASSERT_TRUE(driver->tap(driver->findByTag(tag))) << tag;
    }
    EXPECT_EQ(sift->userType(), "3") << "the last two audiences are one to the server";
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(driver->findByTag(103))->isSelected());
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(driver->findByTag(100))->isSelected());
    ASSERT_TRUE(driver->tapText("确定"));
    // The first call came from opening the list, so the second is the one made by confirming. It
    // must ask for page 1, because a page number reached under the old filter means nothing under
    // the new one.
    ASSERT_TRUE(waitForCalls("getAllApps", 2));
    auto sent = calls("getAllApps").back();
    EXPECT_EQ(sent.field("page"), "1");
    EXPECT_EQ(sent.field("period"), "3");
    EXPECT_EQ(sent.field("user_type"), "3");
    EXPECT_EQ(sent.field("pay_state"), "2");
    // Confirming also takes the filter screen off the stack, which leaves the list on top for the
    // second visit below.
    EXPECT_EQ(top(), list);

    list->settingBtnClicked();
    EXPECT_EQ(top(), list->siftVC()) << "the same filter screen, keeping its choices";
    ASSERT_TRUE(driver->tapText("重置"));
    ASSERT_TRUE(driver->tapText("确定"));
    ASSERT_TRUE(waitForCalls("getAllApps", 3));
    sent = calls("getAllApps").back();
    for (const char* filter : {"period", "user_type", "pay_state"}) {
        EXPECT_EQ(sent.field(filter), "0") << filter;
    }
}

// A load-more page asked for before the list started again (another filter, a pull-down) arrives after the
// new list's first page: it adds nothing, and the next pull-up asks for the new list's page 2.
TEST_F(AppListViewControllerTest, ALatePageOfTheListBeforeARestartIsDropped) {
    // The period is the one that requests carry after the restart: 3 once tag 13 is confirmed,
    // still 0 after a pull-down. It goes into the expected ids.
    struct Case {
        const char* name;
        std::function<void(AppListViewController&)> restart;
        int period;
    };
    const Case cases[] = {
        {"a filter change",
         [&](AppListViewController& list) {
             list.settingBtnClicked();
             ASSERT_TRUE(driver->tap(driver->findByTag(13)));
             ASSERT_TRUE(driver->tapText("确定"));
         },
         3},
        {"a pull-down", [](AppListViewController& list) { list.tableView()->_header()->beginRefreshing(); },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run within one test, so the connection manager's shared state is reset before
        // each of them.
        HttpConnctionManager::resetForTesting();
        test::ReplyFence replies;
        // A full page from app 1000 × period + 100 × n + 10 × page, on the n-th list asked for from its first
        // page; the first page 2 waits for the gate.
        auto gate = std::make_shared<test::ReplyGate>();
        // The gateway keeps the handler after this pass of the loop has ended, so the handler
        // shares ownership of the gate and the counters instead of referring to locals.
        auto listsAsked = std::make_shared<std::atomic<int>>(0);
        auto secondPagesAsked = std::make_shared<std::atomic<int>>(0);
        servers.gateway.onCommand(
            "getAllApps", [gate, listsAsked, secondPagesAsked](const test::ServerCall& call) {
                const int page = std::stoi(call.field("page").value_or("0"));
                const int period = std::stoi(call.field("period").value_or("0"));
                // Only a first page starts a new list; later pages use the number current when the
                // call arrives. The first list therefore holds 110 to 119 and its page 2 holds 120
                // to 129, while the restarted list begins at 210, or at 3210 with period 3, so a
                // stray row is recognisable by its id.
                const int list = page == 1 ? ++*listsAsked : listsAsked->load();
                auto reply =
                    test::ServerReply::encrypted(goodReply(fullPage(1000 * period + 100 * list + 10 * page)));
                // The count is compared before it is raised, so only the first page 2 is held
                // back. The restarted list's own page 2 finds the count at 1 and is answered at
                // once.
                if (page == 2 && (*secondPagesAsked)++ == 0) {
                    reply.gate = gate;
                }
                return reply;
            });
        const std::size_t before = calls("getAllApps").size();
        const auto list = openList();
        ASSERT_TRUE(waitUntil([&] { return ids(*list) == idsFrom(110, 10); }));
        list->requestData(false);
        // Page 2 must have reached the gateway before the restart. Otherwise it could be counted
        // to the new list, and there would be no late reply to drop.
        ASSERT_TRUE(waitForCalls("getAllApps", before + 2));
        c.restart(*list);
        // For the filter change 1000 × 3 + 210 = 3210, for the pull-down 0 + 210.
        const std::int64_t restarted = 1000 * c.period + 210;
        ASSERT_TRUE(waitUntil([&] { return ids(*list) == idsFrom(restarted, 10); }));
        // The gate opens only when the new first page is on screen, which makes the old page 2
        // certain to arrive last. Waiting for every reply then matters, because the check that
        // follows is for something not happening and would pass too early.
        gate->open();
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(ids(*list), idsFrom(restarted, 10)) << "the earlier list's page 2 is not shown";
        list->requestData(false);
        ASSERT_TRUE(replies.waitForEveryReply());
        // The dropped page must not have moved the page number either: the new list has shown one
        // page, so it asks for its page 2 and not page 3.
        EXPECT_EQ(calls("getAllApps").back().field("page"), "2");
        auto both = idsFrom(restarted, 10);
        const auto second = idsFrom(restarted + 10, 10);
        both.insert(both.end(), second.begin(), second.end());
        EXPECT_EQ(ids(*list), both);
        // Leaves only the root on the stack and lets pending work finish, so the next case opens
        // its list from the same starting point.
        navigation->popToRootViewController(false);
        driver->runPending();
    }
}

// A filter, its apps and where its next page starts are one list: a filter whose first page fails shows
// nothing of the last filter's apps, and the next pull-up asks the new filter's first page; an app that
// arrived on top while the list was paged is not listed twice by the next page.
TEST_F(AppListViewControllerTest, AFilterItsAppsAndItsNextPageChangeTogether) {
    // The step in between runs after the first page is shown and before the closing pull-up.
    // Requests are written as period:page, so "3:1" is the first page under period 3, and the last
    // field holds the ids shown at the end.
    struct Case {
        const char* name;
        std::function<void(AppListViewController&, test::KeyedServerRows&)> between;
        std::vector<std::string> pagesAsked;
        std::vector<std::int64_t> shown;
    };
    // In the second case app 999 pushes the others down by one. The server's rows are then 999, 1,
    // 2 and so on, and page 2 starts at index 10, which is app 10 again. It brings 10 to 19, the
    // list already has 10, and so 19 rows remain instead of 20.
    const std::vector<Case> cases{
        {"a filter whose first page fails, then a pull-up",
         [&](AppListViewController& list, test::KeyedServerRows& server) {
             server.fail("3", true);
             list.settingBtnClicked();
             ASSERT_TRUE(driver->tap(driver->findByTag(13)));
             ASSERT_TRUE(driver->tapText("确定"));
             // The tip has to appear before the failure is switched off again, or the filter's
             // first request might still be answered with apps.
             ASSERT_TRUE(waitUntil([&] { return driver->findByText("网络异常") != nullptr; }));
             EXPECT_TRUE(list.dataList().empty()) << "the last filter's apps under the new filter";
             server.fail("3", false);
         },
         {"0:1", "3:1", "3:1"},
         idsFrom(301, 10)},
        {"an app arriving on top, then a pull-up",
         [](AppListViewController&, test::KeyedServerRows& server) { server.putOnTop("0", "999"); },
         {"0:1", "0:2"},
         idsFrom(1, 19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ReplyFence replies;
        // 25 apps of each period: 100 × period + 1 onwards.
        const auto server = std::make_shared<test::KeyedServerRows>([](const std::string& period) {
            std::vector<std::string> ids;
            for (int row = 1; row <= 25; ++row) {
                ids.push_back(std::to_string(100 * std::stoi(period) + row));
            }
            return ids;
        });
        servers.gateway.onCommand("getAllApps", [server](const test::ServerCall& call) {
            // Pages count from 1 and rows from 0, so page 1 starts at row 0 and page 2 at row 10.
            // The rows are cut at the time of the call, which is how an app put on top shifts the
            // later pages.
            const auto start = static_cast<std::size_t>(std::stoi(call.field("page").value_or("1")) - 1) *
                               AppListViewController::kPageSize;
            const auto rows =
                server->page(call.field("period").value_or("0"), start, AppListViewController::kPageSize);
            // A period set to fail gives no result at all, which is sent as an HTTP error. A page
            // with no rows in it would still be a good reply.
            if (!rows) {
                return test::ServerReply::httpError(500);
            }
            nlohmann::json apps = nlohmann::json::array();
            for (const auto& id : *rows) {
                apps.push_back(app(std::stoi(id)));
            }
            return test::ServerReply::encrypted(goodReply(apps));
        });
        const std::size_t before = calls("getAllApps").size();
        const auto list = openList();
        ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
        c.between(*list, *server);
        list->requestData(false);
        ASSERT_TRUE(replies.waitForEveryReply());
        std::vector<std::string> asked;
        const auto sent = calls("getAllApps");
        // Starts at the count taken before the list opened, which leaves out the calls of the case
        // before.
        for (std::size_t at = before; at < sent.size(); ++at) {
            asked.push_back(sent[at].field("period").value_or("?") + ":" +
                            sent[at].field("page").value_or("?"));
        }
        EXPECT_EQ(asked, c.pagesAsked);
        EXPECT_EQ(ids(*list), c.shown);
        navigation->popToRootViewController(false);
        driver->runPending();
    }
}

// Only a good reply with no app says that nothing matches. A filter whose first page is refused or fails says
// what happened instead, and the emptied list stays pullable: the pull asks the filter's first page again.
// Whichever way, the switched list shows its top, not where the last filter's apps were scrolled to.
TEST_F(AppListViewControllerTest, OnlyAGoodReplyWithNoAppSaysNothingMatches) {
    // Each case is one way for the chosen filter's first page to bring no app, with the text
    // expected on screen and whether the empty label may appear.
    struct Case {
        const char* name;
        test::ServerReply firstPage;  // of the filter chosen
        const char* said;
        bool nothingMatches;
    };
    const std::vector<Case> cases{
        {"refused", test::ServerReply::encrypted({{"result", "0"}, {"msg", "查询失败"}}), "查询失败", false},
        {"failed", test::ServerReply::httpError(500), "网络异常", false},
        {"good, with no app", test::ServerReply::encrypted(goodReply(nlohmann::json::array())),
         AppListViewController::kEmptyText, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ReplyFence replies;
        // While false, calls for period 3 get the case's reply. It is set to true before the pull,
        // which then succeeds with apps 301 to 310.
        auto chosenAnswers = std::make_shared<std::atomic<bool>>(false);
        servers.gateway.onCommand("getAllApps", [&c, chosenAnswers](const test::ServerCall& call) {
            const int page = std::stoi(call.field("page").value_or("1"));
            const int period = std::stoi(call.field("period").value_or("0"));
            if (period == 3 && !chosenAnswers->load()) {
                return c.firstPage;
            }
            return test::ServerReply::encrypted(goodReply(fullPage(100 * period + 10 * page - 9)));
        });
        const auto list = openList();
        ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
        // A second page gives the table enough rows to be dragged well away from its top.
        list->requestData(false);
        ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 20; }));
        auto& table = *list->tableView();
        table.drag({0, 600});
        driver->runPending();
        // Without a real scroll the later check on the offset would pass for a list that never
        // moved, so this is a precondition and stops the test.
        ASSERT_GT(table.contentOffset().y, 0) << "scrolled down the first filter's apps";

        list->settingBtnClicked();
        ASSERT_TRUE(driver->tap(driver->findByTag(13)));
        ASSERT_TRUE(driver->tapText("确定"));
        ASSERT_TRUE(replies.waitForEveryReply());
        driver->runPending();
        EXPECT_TRUE(list->dataList().empty());
        // The top is not necessarily exactly 0, since a scroll view with an inset above its
        // content rests at a negative offset.
        EXPECT_LE(table.contentOffset().y, 0) << "the switched list shows its top";
        // The label may not exist until it is needed, so a null label counts as not showing.
        const bool emptyTextShows = list->emptyLabel() && !list->emptyLabel()->isHidden();
        EXPECT_EQ(emptyTextShows, c.nothingMatches);
        // Scrolling is off only when nothing matches. After a refusal or an error it has to stay
        // on, as the pull-down is the user's way to try the same filter again.
        EXPECT_EQ(table.isScrollEnabled(), !c.nothingMatches);
        if (!c.nothingMatches) {
            EXPECT_TRUE(driver->findByText(c.said)) << "the tip says what happened";
            chosenAnswers->store(true);
            // The number of calls so far is also the index of the next one, so the call at this
            // index is the one the pull makes.
            const std::size_t asked = calls("getAllApps").size();
            table._header()->beginRefreshing();
            ASSERT_TRUE(waitUntil([&] { return ids(*list) == idsFrom(301, 10); }));
            const auto pulled = calls("getAllApps").at(asked);
            EXPECT_EQ(pulled.field("page"), "1");
            EXPECT_EQ(pulled.field("period"), "3");
            EXPECT_FALSE(list->emptyLabel() && !list->emptyLabel()->isHidden());
        }
        navigation->popToRootViewController(false);
        driver->runPending();
    }
}

// Every title on the filter screen reads against its button, the options as well as reset and confirm.
TEST_F(AppListViewControllerTest, TheFilterScreensButtonTitlesAreReadable) {
    const auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    list->settingBtnClicked();
    ASSERT_TRUE(std::dynamic_pointer_cast<AppSiftViewController>(top()));
    driver->advance(1);  // the list's waiting view fades out
    for (const char* title : {"重置", "确定", "全部", "一周内", "包月"}) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(driver->findByText(title));
        ASSERT_TRUE(button) << title;
        // The helper returns the characters that cannot be told from what lies behind them in the
        // window, so an empty result means the whole title can be read.
        EXPECT_TRUE(test::unreadableCharacters(*button->titleLabel(), *driver->window()).empty()) << title;
    }
}

// One screen is used for the whole table, so each row shows what is left of the rows before it:
// 101 changes the audience and keeps period "4". Tags 15, 99 and 1004 lie outside the known
// choices and change nothing.
TEST_F(AppListViewControllerTest, FilterTagsStoreTheirValues) {
    const auto sift = ui::make<AppSiftViewController>();
    struct Case {
        int tag;
        std::string period, userType, payState;
    };
    const std::vector<Case> cases{{10, "0", "0", "0"},   {11, "1", "0", "0"},  {14, "4", "0", "0"},
                                  {101, "4", "1", "0"},  {102, "4", "3", "0"}, {1003, "4", "3", "3"},
                                  {15, "4", "3", "3"},   {99, "4", "3", "3"},  {1004, "4", "3", "3"}};
    for (const auto& c : cases) {
        sift->resetButtonWithTag(c.tag);
        // Each value is a single digit, so the three can be joined and compared at once; after tag
        // 1003 the text is "433".
        EXPECT_EQ(sift->period() + sift->userType() + sift->payState(), c.period + c.userType + c.payState) << c.tag;
    }
    sift->resetAction();
    EXPECT_EQ(sift->period() + sift->userType() + sift->payState(), "000");
}

// Covers the two modes together, because an order concerns both: the list of every app reloads by
// "getAllApps", the user's own list by "getMyApps".
TEST_F(AppListViewControllerTest, AnOrderReloadsTheFirstPageAndMyAppsModeAsksForTheUsersApps) {
    const auto list = openList();
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    AppCentreNotifications::postCancelOrder();
    ASSERT_TRUE(waitForCalls("getAllApps", 2));
    EXPECT_EQ(calls("getAllApps").back().field("page"), "1");

    auto mine = ui::make<AppListViewController>();
    mine->initWithFromMyApps_Data(true, nlohmann::ordered_json(apps(3)));
    push(mine);
    ASSERT_TRUE(waitUntil([&] { return mine->dataList().size() == 3; }));
    EXPECT_EQ(mine->title(), "我的应用");
    EXPECT_TRUE(mine->filterButton()->isHidden());
    EXPECT_TRUE(calls("getMyApps").empty()) << "opening shows the apps handed in";
    answer("getMyApps", goodReply(apps(4)));
    AppCentreNotifications::postAddOrder();
    ASSERT_TRUE(waitUntil([&] { return mine->dataList().size() == 4; }));
    EXPECT_EQ(calls("getMyApps").back().field("type"), "2");
    // The first list still lies under this screen when the order is posted, yet it sends nothing
    // while covered. Its reload comes only when the pop shows it again, as the third call.
    EXPECT_EQ(calls("getAllApps").size(), 2u) << "my-apps mode never asks for every app";
    navigation->popViewController(false);
    driver->runPending();
    ASSERT_TRUE(waitForCalls("getAllApps", 3)) << "the list below reloads as it shows again";
}

// An app with inapp_mode 0 gets the free badge even though its order_mode is 1, so being free
// comes before being ordered. With type 3 the same inapp_mode gives no badge.
TEST_F(AppListViewControllerTest, RowBadgesFollowTheBadgeRule) {
    struct Case {
        nlohmann::json fields;
        const char* badge;
    };
    const std::vector<Case> cases{
        {{{"type", 3}, {"inapp_mode", 0}}, nullptr},
        {{{"type", 1}, {"inapp_mode", 0}, {"order_mode", 1}}, "appvc_freeIcon"},
        {{{"type", 1}, {"inapp_mode", 1}, {"order_mode", 1}}, "appvc_ordered"},
        {{{"type", 1}, {"inapp_mode", 2}, {"order_mode", 2}}, "appvc_noOrder"},
    };
    // One cell takes all the models in turn, as a table reuses its cells. The first case hides the
    // badge, so the second fails if setting a model does not show it again.
    auto cell = ui::make<AppListCell>(ui::TableViewCellStyle::Default, AppListCell::kReuseId);
    for (const auto& c : cases) {
        // Copying the pointer out of the list keeps the record alive after the temporary list is
        // gone.
        const auto model = AppModel::parsingWithArray(nlohmann::json::array({app(1, c.fields)}))->front();
        cell->setModel(*model);
        SCOPED_TRACE(c.fields.dump());
        EXPECT_EQ(cell->orderModelView()->isHidden(), c.badge == nullptr) << "a reused cell shows its badge again";
        if (c.badge) {
            EXPECT_EQ(cell->orderModelView()->image()->name(), c.badge);
        }
    }
}

}  // namespace
}  // namespace lumesca
