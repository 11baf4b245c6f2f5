/*
 * Runs the video list in its server styles (more, search and free trial) and in its history style,
 * which reads rows stored through KXDBManager. Server tests script a reply for a command, open the
 * list, and ask for more with requestData(false) or the table's footer; titles made from the key
 * and page then tell which request each shown row answers. To test late replies, a gate holds back
 * one chosen reply until the test opens it. History tests store rows with the clock moved on
 * between them, then open the list, which trims the store to the newest twenty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../foundation/Sqlite3Tool.h"
#include "CourseShopFixture.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXTableViewCell.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/KXWebViewController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Sandbox.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "support/KeyedServerRows.h"
#include "widgets/SpeCommonTableView.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

// A full page of the video lists: ten videos, each titled after its page and the search it answers.
nlohmann::json videoListPage(const std::string& page, const std::string& titlePrefix = "第",
                             const std::string& titleSuffix = "页") {
    // Both lists go into one reply, so the same page can answer the search command, which reads
    // "list", and gettrylist, which reads "trylist".
    nlohmann::json list = nlohmann::json::array();
    nlohmann::json tryList = nlohmann::json::array();
    for (int video = 0; video < KXTableViewController::kPageSize; ++video) {
        // The id is the page followed by the row: page 1 gives 10 to 19 and page 2 gives 20 to 29,
        // so no two of these pages share an id.
        list.push_back({{"id", page + std::to_string(video)},
                        {"title", titlePrefix + page + titleSuffix},
                        {"author", "王"}});
        // Ids run on over the pages: page 1 starts at (1 - 1) * 10 + 0 + 4 = 4 and page 2 at 14.
        // The page must be a number, since std::stoi throws on the "?" that callers pass for a
        // missing field.
        tryList.push_back({{"res_id", (std::stoi(page) - 1) * KXTableViewController::kPageSize + video + 4},
                           {"title", "试看"},
                           {"path", "http://v.example/4.flv"}});
    }
    // The count is a total that differs on purpose from the ten rows sent, so a label built from
    // it can't be mistaken for one that counts rows.
    return {{"result", "1"}, {"count", 12}, {"list", list}, {"trylist", tryList}};
}

class KXTableViewControllerTest : public test::CourseShopFixture {
  protected:
    std::vector<std::string> pagesAsked(const std::string& command, const std::string& field) const {
        std::vector<std::string> pages;
        for (const auto& call : calls(command)) {
            // A missing field becomes "?", which keeps it apart from a field sent empty.
            pages.push_back(call.field(field).value_or("?"));
        }
        return pages;
    }
    std::shared_ptr<KXTableViewController> openList(int style) {
        auto list = KXTableViewController::initWithTableStyle(style);
        push(list);
        return list;
    }
    // Header and footer are each checked for null first, so this also works for a table that lacks
    // one of them.
    static bool refreshing(const KXTableViewController& list) {
        const auto& table = *list.tableView();
        return (table._header() && table._header()->isRefreshing()) ||
               (table._footer() && table._footer()->isRefreshing());
    }
};

TEST_F(KXTableViewControllerTest, AFailedLoadMoreAsksForTheSamePageAgain) {
    answerWith("search",
               [](const test::ServerCall& call) { return videoListPage(call.field("page").value_or("?")); });
    const auto list = openList(KXTableViewController::kMoreStyle);
    EXPECT_EQ(list->title(), "更多资源");
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    // An HTTP 500 is a failed request, unlike a reply with result "0", which is a refusal with a
    // text of its own.
    servers.gateway.onCommand("search",
                              [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    // Passing false asks for the next page, here page 2. The failure must leave the page position
    // where it was, or the retry would skip to page 3 and its ten videos would be lost.
    list->requestData(false);
    ASSERT_TRUE(waitForText("网络异常"));
    EXPECT_EQ(list->dataList().size(), 10U);
    EXPECT_FALSE(refreshing(*list));
    answerWith("search",
               [](const test::ServerCall& call) { return videoListPage(call.field("page").value_or("?")); });
    list->requestData(false);
    // Each page is waited for before the next is asked, so the requests have a fixed order.
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 20; }));
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 30; }));
    // Page 1 loads, page 2 fails, page 2 is asked again and loads, then page 3 follows.
    EXPECT_EQ(pagesAsked("search", "page"), (std::vector<std::string>{"1", "2", "2", "3"}));
    // Rows 0 to 9 are page 1 and 10 to 19 page 2, so index 20 is the first row of page 3.
    EXPECT_EQ(list->dataList()[20]->title, "第3页");
    EXPECT_EQ(calls("search").front().field("size"), "10");
    EXPECT_EQ(calls("search").front().field("key"), "");
}

// A refused search ends its indicators, and the list is the new search's, empty: never the last search's
// videos under the new search.
TEST_F(KXTableViewControllerTest, ARefusedSearchEndsItsIndicatorsAndShowsNoneOfTheLastSearch) {
    answerWith("search",
               [](const test::ServerCall& call) { return videoListPage(call.field("page").value_or("?")); });
    const auto list = openList(KXTableViewController::kSearchStyle);
    ASSERT_TRUE(list->searchField());
    // The opening search has to fill the list first; otherwise the empty list at the end would
    // prove nothing.
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    EXPECT_EQ(calls("search").front().field("key"), "") << "the search style asks before anything is typed";
    // Set only after the opening search has landed, so that the refusal meets the typed search
    // alone.
    answer("search", {{"result", "0"}, {"desc", "没有找到"}});
    driver->type(list->searchField(), "函数");
    list->searchClicked();
    ASSERT_TRUE(waitForText("没有找到"));
    EXPECT_EQ(calls("search").back().field("key"), "函数");
    EXPECT_FALSE(refreshing(*list));
    EXPECT_TRUE(list->dataList().empty()) << "the last search's videos under the new search";
}

TEST_F(KXTableViewControllerTest, ALateReplyOfAnEarlierSearchChangesNothing) {
    // Each case names which reply of the 函数 search is held back until the 方程 search has replaced
    // it.
    struct Case {
        const char* name;
        bool heldIsLoadMore;  // else the earlier search's first page is the late one
    };
    const Case cases[] = {{"a late load-more page", true}, {"a late first page", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler stays installed after this round's locals are gone, so it takes the gate as
        // a shared pointer and the held page by value.
        auto gate = std::make_shared<test::ReplyGate>();
        const std::string held = c.heldIsLoadMore ? "2" : "1";
        servers.gateway.onCommand("search", [gate, held](const test::ServerCall& call) {
            const std::string key = call.field("key").value_or("?");
            const std::string page = call.field("page").value_or("?");
            auto reply = test::ServerReply::encrypted(videoListPage(page, key + "第"));
            // Only this one reply waits at the gate; the opening search, the other pages and all
            // of 方程 are answered at once.
            if (key == "函数" && page == held) {
                reply.gate = gate;
            }
            return reply;
        });
        const auto list = openList(KXTableViewController::kSearchStyle);
        ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
        // The field is emptied before typing, so that the key sent is the new text alone and not
        // the earlier search with it.
        const auto search = [&](const std::string& text) {
            list->searchField()->setText("");
            driver->type(list->searchField(), text);
            list->searchClicked();
        };
        search("函数");
        // Page 2 can only be asked once page 1 of 函数 is shown. In the other case page 1 itself is
        // held, so there is nothing to wait for.
        if (c.heldIsLoadMore) {
            ASSERT_TRUE(waitUntil([&] { return list->dataList().front()->title == "函数第1页"; }));
            list->requestData(false);
        }
        // Makes sure the held request has reached the server before the next search starts; only
        // then is its reply truly late.
        ASSERT_TRUE(waitUntil([&] {
            const auto sent = calls("search");
            return sent.back().field("key") == "函数" && sent.back().field("page") == held;
        }));

        search("方程");
        ASSERT_TRUE(waitUntil([&] { return list->dataList().front()->title == "方程第1页"; }));
        gate->open();
        // Without this wait the checks below could pass merely because the late reply had not
        // arrived yet.
        ASSERT_TRUE(waitForEveryReply());
        // Still ten rows, with both ends from 方程: the late page was neither appended nor put in
        // place of the new rows.
        ASSERT_EQ(list->dataList().size(), 10U);
        EXPECT_EQ(list->dataList().front()->title, "方程第1页");
        EXPECT_EQ(list->dataList().back()->title, "方程第1页");

        // The late reply must not have moved the page position either: the next request is page 2
        // of 方程, not page 3.
        list->requestData(false);
        ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 20; }));
        EXPECT_EQ(list->dataList().back()->title, "方程第2页") << "the new search's second page is the next";
        // Each round leaves the stack and the pending work empty, so the next case starts from a
        // list of its own.
        navigation->popViewController(false);
        driver->runPending();
    }
}

// A pull-up while a new search's first page is on its way waits for that page: the search the person asked
// for last shows, and no page of it lands under the rows of the search it replaced.
TEST_F(KXTableViewControllerTest, APullUpWhileANewSearchIsOutWaitsForItsFirstPage) {
    auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("search", [gate](const test::ServerCall& call) {
        const std::string key = call.field("key").value_or("?");
        const std::string page = call.field("page").value_or("?");
        // With "-" after the key and an empty suffix, page 1 of 方程 is titled 方程-1.
        auto reply = test::ServerReply::encrypted(videoListPage(page, key + "-", ""));
        // Holding only this reply keeps the new search under way while the footer is pulled.
        if (key == "方程" && page == "1") {
            reply.gate = gate;
        }
        return reply;
    });
    const auto list = openList(KXTableViewController::kSearchStyle);
    // The indicators must have ended too, so that the later pull-up starts from an idle footer.
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10 && !refreshing(*list); }));
    const auto search = [&](const std::string& text) {
        list->searchField()->setText("");
        driver->type(list->searchField(), text);
        list->searchClicked();
    };
    // The titles of the pages shown: every video of a page bears its page's title.
    const auto titles = [&] {
        std::vector<std::string> shown;
        for (const auto& row : list->dataList()) {
            // Neighbouring equal titles fold into one, so ten rows of a page give one entry. A
            // page that landed twice with another in between would still show up as an extra
            // entry.
            if (shown.empty() || shown.back() != row->title.value_or("")) {
                shown.push_back(row->title.value_or(""));
            }
        }
        return shown;
    };
    search("函数");
    ASSERT_TRUE(waitUntil([&] { return titles() == std::vector<std::string>{"函数-1"}; }));
    list->tableView()->_footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return titles() == std::vector<std::string>{"函数-1", "函数-2"}; }));
    // The footer must come to rest after page 2, or the pull-up below would not be a new one.
    ASSERT_TRUE(waitUntil([&] { return !refreshing(*list); }));

    search("方程");
    // The new search must be out before the footer is pulled; its first page then waits at the
    // gate.
    ASSERT_TRUE(waitUntil([&] { return calls("search").back().field("key") == "方程"; }));
    list->tableView()->_footer()->beginRefreshing();
    // Lets the list handle the pull-up while the reply is still held. Opening the gate first would
    // turn it into an ordinary load-more.
    driver->runPending();
    gate->open();
    ASSERT_TRUE(waitForEveryReply());
    ASSERT_TRUE(waitUntil([&] { return !refreshing(*list); })) << "the first page's landing ends the footer";
    // Just the new search's first page: the pull-up added no second page, and nothing of 函数 is
    // left.
    EXPECT_EQ(titles(), std::vector<std::string>{"方程-1"});

    // Once the first page is in, the same gesture does load page 2, so the earlier pull-up has not
    // left the footer stuck.
    list->tableView()->_footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return titles().size() == 2; }));
    EXPECT_EQ(titles(), (std::vector<std::string>{"方程-1", "方程-2"}));
    EXPECT_EQ(calls("search").back().field("page"), "2");
}

// A search, its videos and where its next page starts are one list: a search whose first page fails shows
// nothing of the last search's videos, and the next pull-up asks the new search's first page (never 函数-1
// 函数-2 then 方程-3 under them); a video that arrived on top while the list was paged is not listed twice.
TEST_F(KXTableViewControllerTest, ASearchItsVideosAndItsNextPageChangeTogether) {
    // The step "between" runs while page 1 of 函数 is shown and before the final load-more. The
    // expected requests are written as key:page, and the shown titles are given in list order.
    struct Case {
        const char* name;
        std::function<void(KXTableViewController&, test::KeyedServerRows&)> between;
        std::vector<std::string> pagesAsked;
        std::vector<std::string> shown;
    };
    // Both ends are included: 函数 from 1 to 3 gives 函数-1, 函数-2 and 函数-3.
    const auto idsOf = [](const std::string& key, int first, int last) {
        std::vector<std::string> ids;
        for (int row = first; row <= last; ++row) {
            ids.push_back(key + "-" + std::to_string(row));
        }
        return ids;
    };
    // The leading ":1" is the opening search with its empty key. In the first case 方程:1 appears
    // twice, once failing and once from the pull-up. In the second, the new row moves the rest
    // down by one, so page 2 holds 10 to 19; 函数-10 comes a second time and is dropped, which
    // leaves 1 to 19.
    const std::vector<Case> cases{
        {"a search whose first page fails, then a pull-up",
         [&](KXTableViewController& list, test::KeyedServerRows& server) {
             server.fail("方程", true);
             list.searchField()->setText("方程");
             list.searchClicked();
             ASSERT_TRUE(waitForText("网络异常"));
             EXPECT_TRUE(list.dataList().empty()) << "the last search's videos under the new search";
             server.fail("方程", false);
         },
         {":1", "函数:1", "方程:1", "方程:1"},
         idsOf("方程", 1, 10)},
        {"a video arriving on top, then a pull-up",
         [](KXTableViewController&, test::KeyedServerRows& server) { server.putOnTop("函数", "函数-new"); },
         {":1", "函数:1", "函数:2"},
         idsOf("函数", 1, 19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Twenty-five rows for each key, so that a second page is full. It is shared because the
        // handler reads it while the case's step changes it.
        const auto server = std::make_shared<test::KeyedServerRows>(
            [&idsOf](const std::string& key) { return idsOf(key, 1, 25); });
        servers.gateway.onCommand("search", [server](const test::ServerCall& call) {
            const std::string key = call.field("key").value_or("");
            // The server cuts pages by offset, as page 2 starts at (2 - 1) * 10 = 10. That is why
            // a row added on top shifts what the next page holds.
            const auto start = static_cast<std::size_t>(std::stoi(call.field("page").value_or("1")) - 1) *
                               KXTableViewController::kPageSize;
            const auto rows = server->page(key, start, KXTableViewController::kPageSize);
            // No rows at all stands for a key set to fail, and becomes an HTTP error rather than
            // an empty page.
            if (!rows) {
                return test::ServerReply::httpError(500);
            }
            nlohmann::json list = nlohmann::json::array();
            // The same title gives the same id on every request, so a row that moves from one page
            // to the next can be recognised as the same video.
            for (const auto& id : *rows) {
                // A video's id is a number: one made from its title, which names it.
                list.push_back({{"id", static_cast<std::int64_t>(std::hash<std::string>{}(id) % 1000000007)},
                                {"title", id}});
            }
            return test::ServerReply::encrypted({{"result", "1"}, {"list", list}});
        });
        // The recorded calls add up over the cases, so each round looks only at those sent after
        // this point.
        const std::size_t before = calls("search").size();
        const auto list = openList(KXTableViewController::kSearchStyle);
        ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
        list->searchField()->setText("函数");
        list->searchClicked();
        ASSERT_TRUE(waitUntil([&] { return list->dataList().front()->title == "函数-1"; }));
        c.between(*list, *server);
        // The same call serves both cases: it asks page 1 again where the search failed, and page
        // 2 where page 1 is already shown.
        list->requestData(false);
        ASSERT_TRUE(waitForEveryReply());
        std::vector<std::string> asked;
        const auto sent = calls("search");
        for (std::size_t at = before; at < sent.size(); ++at) {
            asked.push_back(sent[at].field("key").value_or("?") + ":" + sent[at].field("page").value_or("?"));
        }
        EXPECT_EQ(asked, c.pagesAsked);
        std::vector<std::string> shown;
        for (const auto& video : list->dataList()) {
            shown.push_back(video->title.value_or(""));
        }
        EXPECT_EQ(shown, c.shown);
        navigation->popViewController(false);
        driver->runPending();
    }
}

TEST_F(KXTableViewControllerTest, HistoryKeepsTheTwentyNewestAndOpensTheParentPage) {
    for (int resId = 1; resId <= 25; ++resId) {
        KXDataModel model;
        model.resId = resId;
        model.title = "视频" + std::to_string(resId);
        // Only the newest video has a parent, so the first two rows of the list show both ways of
        // choosing a page address.
        model.parentid = resId == 25 ? 12 : 0;
        KXDBManager::addHistoryWithModel(model);
        // Moving the clock gives each watch its own time, which makes newest-first a definite
        // order.
        driver->advance(1);
    }
    const auto list = openList(KXTableViewController::kHistoryStyle);
    EXPECT_EQ(list->title(), "最近观看");
    ASSERT_EQ(list->dataList().size(), 20U);
    EXPECT_EQ(list->dataList().front()->resId, 25);
    EXPECT_EQ(KXDBManager::searchAllHistoryModels().size(), 20U) << "the five oldest rows are gone";
    // Of the ids 1 to 25 the newest twenty are 6 to 25, so the oldest row kept is 6.
    EXPECT_EQ(KXDBManager::searchAllHistoryModels().back()->resId, 6);
    // The history comes from the local store and sends no search.
    EXPECT_TRUE(calls("search").empty());

    // Row 0 is video 25, which opens its parent's page 12 under its own title. Row 1 below is
    // video 24 with parent 0, so its own id is used.
    list->didSelectRow(*list->tableView(), {0, 0});
    auto page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), KXWebViewController::pageAddress("12", 0));
    EXPECT_EQ(page->title(), "视频25");
    navigation->popViewController(false);
    list->didSelectRow(*list->tableView(), {0, 1});
    page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), KXWebViewController::pageAddress("24", 0));
    navigation->popViewController(false);

    KXDataModel again;
    again.resId = 6;
    again.title = "又看了";
    // Watching video 6 again makes the oldest row the newest. The open list picks this up from the
    // notification posted next, not from the write itself.
    KXDBManager::addHistoryWithModel(again);
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kHistoryUpdate);
    EXPECT_EQ(list->dataList().front()->title, "又看了");
}

TEST_F(KXTableViewControllerTest, TheHistoryTrimRemovesTheRowsItCountsWithOrWithoutAnId) {
    // The five oldest are videos without an id of their own, shown under their parent's page.
    for (int watch = 1; watch <= 25; ++watch) {
        KXDataModel model;
        // Watches 1 to 5 get no resId, so a trim that named its rows by id would miss just the
        // ones it has to remove.
        if (watch > 5) {
            model.resId = watch;
        } else {
            model.parentid = 12;
        }
        model.title = "视频" + std::to_string(watch);
        model.video_path = "http://v/" + std::to_string(watch) + ".flv";
        KXDBManager::addHistoryWithModel(model);
        driver->advance(1);
    }
    // Writing does not trim: all 25 are stored until the history list is opened.
    ASSERT_EQ(KXDBManager::searchAllHistoryModels().size(), 25U);
    const auto list = openList(KXTableViewController::kHistoryStyle);
    ASSERT_EQ(list->dataList().size(), 20U);
    EXPECT_EQ(list->dataList().back()->title, "视频6");
    // Asks the database file through the sqlite3 tool, so the count does not depend on how
    // KXDBManager reads its rows. The tool ends its output with a line break.
    EXPECT_EQ(test::runSqlite3(os::Sandbox::documents() / KXDBManager::kFileName,
                               "select count(*) from kx_history;"),
              "20\n")
        << "the file keeps only what the list shows";
}

TEST_F(KXTableViewControllerTest, FreeTrialRowsPlayAndJoinTheHistory) {
    // This command names its page field "pages", where search uses "page".
    answerWith("gettrylist",
               [](const test::ServerCall& call) { return videoListPage(call.field("pages").value_or("?")); });
    // A list made without a style is the free trial one.
    auto list = ui::make<KXTableViewController>();
    push(list);
    EXPECT_EQ(list->title(), "免费试看");
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10; }));
    EXPECT_EQ(calls("gettrylist").front().field("pages"), "1");
    ASSERT_TRUE(list->headLabel());
    // The label takes the reply's count of 12, although only ten rows are loaded.
    EXPECT_EQ(list->headLabel()->text(), "  12个视频可免费试看");
    const auto cell =
        std::dynamic_pointer_cast<KXTableViewCell>(list->cellForRow(*list->tableView(), {0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->freeWatchButton());
    // The trylist rows carry no author, so the name stays blank. The 王 of "list" in the same reply
    // must not appear here.
    EXPECT_EQ(cell->authorLabel()->text(), "主讲人:  ");
    EXPECT_EQ(cell->sepLine()->frame().x(), 10);
    cell->freeWatchButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(plays.size(), 1U);
    EXPECT_EQ(plays[0].title, "试看");
    EXPECT_EQ(plays[0].url, "http://v.example/4.flv");
    ASSERT_EQ(KXDBManager::searchAllHistoryModels().size(), 1U);
    // The first row of page 1 has res_id 4, so pressing its button both played the video and
    // stored it under that id.
    EXPECT_EQ(KXDBManager::searchAllHistoryModels()[0]->resId, 4);

    servers.gateway.onCommand("gettrylist",
                              [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    list->requestData(false);
    ASSERT_TRUE(waitForText("网络异常"));
    // A failed load-more keeps the rows already shown and ends the indicators, as in the other
    // server styles.
    EXPECT_EQ(list->dataList().size(), 10U);
    EXPECT_FALSE(refreshing(*list));
}

}  // namespace
}  // namespace lumesca
