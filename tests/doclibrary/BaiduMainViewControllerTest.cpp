/*
 * Drives the document list page through its own methods, its bar buttons and its rows against the
 * fixture's scripted server, then checks which requests the server saw and which rows the list
 * holds. The scripted replies spell the word and the page number into each document id, so the ids
 * alone tell which request filled the list. Replies come asynchronously: tests poll with waitUntil
 * or let a ReplyFence wait for outstanding replies. The page loads a first list by itself, and
 * tests wait for it before starting another search or asking for a further page. Replies can
 * change in mid-test, through a one-shot failure flag or a newly registered handler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DocLibraryFixture.h"
#include "doclibrary/BWWebViewController.h"
#include "doclibrary/BaiduMainViewController.h"
#include "doclibrary/CategoryViewController.h"
#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/DownloadListViewController.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/ListCell.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/ReplyFence.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

// The ids are the prefix plus a running index, so docPage("k0-", 2) holds "k0-0" and "k0-1".
nlohmann::json docPage(const std::string& prefix, int count) {
    nlohmann::json docinfo = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        docinfo.push_back({{"doc_id", prefix + std::to_string(i)}, {"title", "文档" + std::to_string(i)},
                           {"type", "pdf"}, {"doc_ticket", "0"}, {"size", "100"}});
    }
    // nlohmann::json turns a braced list into an object only if its elements are pairs that start
    // with a string, hence the doubled braces around "code" and "docinfo"; with single ones they
    // would become arrays.
    return {{"status", {{"code", 0}}}, {"data", {{"docinfo", docinfo}}}};
}

class BaiduMainViewControllerTest : public DocLibraryFixture {
  protected:
    void SetUp() override {
        DocLibraryFixture::SetUp();
        storeSchoolType(nlohmann::json(12));
        // The handlers are in place before the page is created below, so whatever it asks first
        // already finds its answer.
        answer("gethasdownloadtimes", {{"resttimes", 3}});
        answerWith("search", [this](const ServerCall& call) {
            // exchange(false) spends the flag as it reads it: one search fails after a test sets
            // it and the next is answered normally. The flag is atomic, so the handler need not
            // run on the test's thread.
            if (failNextSearch.exchange(false)) {
                return ServerReply::plain({{"status", {{"code", 5}}}, {"ret", 1}});
            }
            // "k" marks 方程 and "g" any other word, or none; then come the page asked for and a
            // dash. Page 1 under 方程 gives "k1-0" and "k1-1".
            const std::string prefix = call.field("word") == "方程" ? "k" : "g";
            return ServerReply::plain(docPage(prefix + call.field("pn").value_or("?") + "-", 2));
        });
        // Category replies have the prefix "c", so their rows cannot be taken for those of a word
        // search.
        answerWith("getsubject", [](const ServerCall& call) {
            return ServerReply::plain(docPage("c" + call.field("pn").value_or("?") + "-", 2));
        });
        const auto made = ui::ClassRegistry::shared().create("BaiduMainViewController");
        page = std::dynamic_pointer_cast<BaiduMainViewController>(made);
        // The cast gives null for a null pointer or another class, and the assertion then ends
        // SetUp before `made` is used; gtest skips the test body in that case.
        ASSERT_TRUE(page) << "the page is made by its class name";
        // The school type goes in through the DocLibraryScreenEntry interface, so the class behind
        // the name has to implement that as well.
        std::dynamic_pointer_cast<DocLibraryScreenEntry>(made)->setSchoolType("");
    }
    void TearDown() override {
        // The page is let go before the base fixture drops the driver and resets the request
        // manager.
        page.reset();
        DocLibraryFixture::TearDown();
    }

    // Keeps the order of the page's documents, so one comparison checks content, order and
    // duplicates together.
    std::vector<std::string> docIds() const {
        std::vector<std::string> ids;
        for (const auto& document : page->documents()) {
            ids.push_back(document->doc_id);
        }
        return ids;
    }
    // page() is optional, and an empty optional equals no number: pageIs(0) stays false while no
    // page has been accepted.
    bool pageIs(std::optional<std::int64_t> number) const { return page->page() == number; }

    std::atomic<bool> failNextSearch{false};
    std::shared_ptr<BaiduMainViewController> page;
};

TEST_F(BaiduMainViewControllerTest, KeywordPagesCountFromZeroAndAdvanceOnlyWithAGoodPage) {
    // The first list comes by itself: the grade word, page 0.
    ASSERT_TRUE(waitUntil([&] { return pageIs(0); }));
    EXPECT_EQ(fieldOfCalls("search", "word").front(), HttpRequestManager::defaultManager().gradeKey().value());

    page->searchTextField()->setText("方程");
    page->searchClickd();
    // Waits for the ids and not for page 0, because the grade word's list already stood at page 0
    // and the condition could hold before the new reply came.
    ASSERT_TRUE(waitUntil([&] { return docIds() == std::vector<std::string>{"k0-0", "k0-1"}; }));
    page->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return pageIs(1); }));

    failNextSearch = true;
    page->requestData(false);  // page 2 fails
    // A failed page changes neither the number nor the rows, so there is nothing on the page to
    // wait for. The server's count is used instead: the grade word's page 0 and the keyword's
    // pages 0, 1 and 2 make four.
    ASSERT_TRUE(waitUntil([&] { return calls("search").size() == 4; }));
    EXPECT_EQ(page->page(), 1);
    page->requestData(false);  // page 2 is asked again
    ASSERT_TRUE(waitUntil([&] { return pageIs(2); }));

    EXPECT_EQ(fieldOfCalls("search", "pn"), (std::vector<std::string>{"0", "0", "1", "2", "2"}));
    EXPECT_EQ(docIds(), (std::vector<std::string>{"k0-0", "k0-1", "k1-0", "k1-1", "k2-0", "k2-1"}));
    EXPECT_EQ(page->searchTextField()->text(), "方程");

    // Each document row is its own reuse identifier.
    const auto cell = page->cellForRow(*page->tableView(), ui::IndexPath{0, 3});
    // Row 0 belongs to the search word, so row n shows document n - 1: row 3 is the third
    // document, the first one of page 1.
    EXPECT_EQ(cell->reuseIdentifier(), "listId_k1-0");
    EXPECT_TRUE(std::dynamic_pointer_cast<ListCell>(cell));
}

// A pull-up asked again before the first came is appended once, after the rows it was asked after; a new
// keyword whose first page fails shows nothing of the list it replaced, and its next page starts afresh.
TEST_F(BaiduMainViewControllerTest, OnlyTheLastPageAskedIsShownAndAFailedSearchLeavesNoOlderRows) {
    ASSERT_TRUE(waitUntil([&] { return pageIs(0); }));
    ReplyFence replies;
    // Installed once the first list is in, so the grade word's first search does not pass through
    // the fence.
    HttpRequestManager::useTransportForTesting(replies.transport());
    page->requestData(false);
    // Both pull-ups are made while the page number is still 0, so page 1 is what either would
    // bring. Appended twice, it would leave g1-0 and g1-1 in the list a second time.
    page->requestData(false);
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_EQ(page->page(), 1);
    EXPECT_EQ(docIds(), (std::vector<std::string>{"g0-0", "g0-1", "g1-0", "g1-1"}));

    failNextSearch = true;
    page->searchTextField()->setText("方程");
    page->searchClickd();
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_FALSE(page->page().has_value());
    EXPECT_TRUE(page->documents().empty()) << "no row of the grade word's list under \"方程\"";
    // The search word's own row remains when there are no documents.
    EXPECT_EQ(page->tableView()->numberOfRows(0), 1);
    page->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return pageIs(0); }));
    EXPECT_EQ(fieldOfCalls("search", "pn").back(), "0");
    EXPECT_EQ(docIds(), (std::vector<std::string>{"k0-0", "k0-1"}));
}

// A search and its documents are one list: a pull-down during a new keyword's first page asks that keyword
// too, and when it fails nothing of the list the keyword replaced stays, nor is paged under it; a document
// that moved down when another arrived on top is listed once.
TEST_F(BaiduMainViewControllerTest, ASearchAndItsDocumentsChangeTogether) {
    ASSERT_TRUE(waitUntil([&] { return pageIs(0); }));
    ReplyFence replies;
    HttpRequestManager::useTransportForTesting(replies.transport());
    // A case starts from the grade word's page 0. `between` makes its change, the loop then pulls
    // up once more, and `shown` is the list expected after that.
    struct Case {
        const char* name;
        // Returns void, as fatal gtest assertions require. A failing one leaves only the lambda,
        // so the loop carries on with the failure recorded.
        std::function<void()> between;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases{
        {"a pull-down while a new keyword's first page is out, both failing",
         [this, &replies] {
             // failNextSearch would not do here: it is spent after one request, and two have to
             // fail.
             answerWith("search", [](const ServerCall&) {
                 return ServerReply::plain({{"status", {{"code", 5}}}, {"ret", 1}});
             });
             page->searchTextField()->setText("方程");
             page->searchClickd();
             page->requestData(true);
             ASSERT_TRUE(replies.waitForEveryReply());
             EXPECT_TRUE(page->documents().empty()) << "the grade word's documents under \"方程\"";
             // Good replies are back before the case ends, so the loop's pull-up can bring the
             // keyword's page 0.
             answerWith("search", [](const ServerCall& call) {
                 const std::string prefix = call.field("word") == "方程" ? "k" : "g";
                 return ServerReply::plain(docPage(prefix + call.field("pn").value_or("?") + "-", 2));
             });
         },
         {"k0-0", "k0-1"}},
        {"a document arriving on top, then a pull-up",
         [this] {
             // Everything moved down one: page 1 starts with the last document of page 0.
             answerWith("search", [](const ServerCall& call) {
                 // This `page` is the JSON reply, not the fixture's member. Page 1 becomes g0-1
                 // and g1-1; g0-1 is already listed, so only g1-1 is added.
                 auto page = docPage("g" + call.field("pn").value_or("?") + "-", 2);
                 page["data"]["docinfo"][0]["doc_id"] = "g0-1";
                 return ServerReply::plain(page);
             });
         },
         {"g0-0", "g0-1", "g1-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a search word the page returns to its default list, so a case does not depend on
        // what the one before it left shown.
        page->configSearchWithSearchWord_isCategory(std::nullopt, false);
        ASSERT_TRUE(waitUntil([&] { return docIds() == std::vector<std::string>{"g0-0", "g0-1"}; }));
        c.between();
        ASSERT_TRUE(replies.waitForEveryReply());
        page->requestData(false);
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(docIds(), c.shown);
        // A handler registered by a case stays in force until another replaces it, so the usual
        // replies are restored before the next case waits for g0-0 and g0-1.
        answerWith("search", [](const ServerCall& call) {
            const std::string prefix = call.field("word") == "方程" ? "k" : "g";
            return ServerReply::plain(docPage(prefix + call.field("pn").value_or("?") + "-", 2));
        });
    }
}

TEST_F(BaiduMainViewControllerTest, CategoryPagesCountFromOne) {
    // The address has to be on the request manager beforehand, because the call that starts the
    // category search passes only the title and the success flag.
    HttpRequestManager::defaultManager().setCategorySearchUrl(
        HttpRequestManager::libraryUrl("getsubject?subject=s1&grade=g1&version=v1&stype=t1&token=x"));
    ASSERT_TRUE(waitUntil([&] { return pageIs(0); })) << "the first list";
    page->searchTextField()->setText("方程");
    page->categorySearchWithSearchWord_isSuccess("数学  七年级  人教版  全部", true);
    EXPECT_TRUE(page->searchTextField()->text().empty());
    // Category pages start at 1 while the default list stood at 0, so this cannot be satisfied by
    // the list before.
    ASSERT_TRUE(waitUntil([&] { return pageIs(1); }));
    page->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return pageIs(2); }));
    EXPECT_EQ(fieldOfCalls("getsubject", "pn"), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(page->isCategory());

    page->headReloadData();  // back to the default list, page 0
    ASSERT_TRUE(waitUntil([&] { return pageIs(0) && !page->isCategory(); }));
    EXPECT_FALSE(page->searchWord().has_value());
}

// Between the search header and the first row the list shows its 12-point band in #DEDEDE.
TEST_F(BaiduMainViewControllerTest, AGreyBandSeparatesTheSearchHeaderFromTheRows) {
    driver->setRoot(ui::make<ui::NavigationController>(page));
    ASSERT_TRUE(waitUntil([&] { return pageIs(0); }));
    driver->advance(1);  // the waiting view fades out
    auto& table = *page->tableView();
    const ui::Rect band = table.rectForHeader(0);
    EXPECT_EQ(band, (ui::Rect{0, table.tableHeaderView()->frame().maxY(), table.bounds().width(), 12}));
    EXPECT_EQ(table.rectForRow({0, 1}).y(), band.maxY()) << "no search word: the first row takes no height";

    const img::Bitmap drawn = ui::render(*driver->window());
    // The band is measured in the table's coordinates and the bitmap covers the window, so the
    // point is converted first. It then serves directly as a pixel position, which relies on one
    // pixel per point.
    const ui::Point middle = table.convertPoint({band.midX(), band.midY()}, driver->window().get());
    EXPECT_EQ(drawn.at(static_cast<int>(middle.x), static_cast<int>(middle.y)),
              (img::Pixel{0xDE, 0xDE, 0xDE, 255}));
}

// One continuous walk: the later parts need the documents loaded at the start and the navigation
// stack as the earlier parts left it.
TEST_F(BaiduMainViewControllerTest, TheBarButtonsAndRowsOpenTheFilterTheDownloadsAndTheReader) {
    // The handler shares ownership of the flag, so it does not depend on this local variable. Only
    // the first tree request fails, which makes two requests over the two visits.
    const auto failTree = std::make_shared<std::atomic<bool>>(true);
    answerWith("getclass", [failTree](const ServerCall&) {
        if (failTree->exchange(false)) {
            return ServerReply::plain({{"status", {{"code", 9}}}, {"ret", 1}});
        }
        return ServerReply::plain({{"data", {{"s1", {{"name", "数学"}}}}}});
    });
    const auto navigation = ui::make<ui::NavigationController>(page);
    driver->setRoot(navigation);
    ASSERT_TRUE(waitUntil([&] { return pageIs(0); }));

    // A filter page whose tree never loaded is given up and rebuilt on the next visit.
    ASSERT_TRUE(driver->tap(page->categotyButton()));
    // Holding the first filter page keeps it alive, so the later comparison is between two
    // distinct live objects and not with a reused address.
    const auto firstFilter = page->categoryVC();
    ASSERT_TRUE(firstFilter);
    EXPECT_EQ(navigation->topViewController(), firstFilter);
    ASSERT_TRUE(waitUntil([&] { return driver->find<CommonAlertView>() != nullptr; }));
    ASSERT_TRUE(driver->tapText("取消"));
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_FALSE(page->categoryVC());
    ASSERT_TRUE(driver->tap(page->categotyButton()));
    ASSERT_NE(page->categoryVC(), firstFilter);
    ASSERT_TRUE(waitUntil([&] { return !page->categoryVC()->finishButton()->isHidden(); }));
    EXPECT_EQ(calls("getclass").size(), 2u);
    navigation->popViewController(false);

    // A deletion on the downloads page reloads this page's rows when the user comes back.
    DBManager::resetForTesting();
    const auto& first = *page->documents().front();
    ASSERT_TRUE(DirectoryManager::createDocPath(first));
    DBManager::addModel(first);
    page->tableView()->reloadData();
    // Looks the cell up on each call, because a reload may put another cell object in the row and
    // a kept one could show outdated buttons.
    const auto firstRow = [&] {
        return std::dynamic_pointer_cast<ListCell>(page->tableView()->cellForRow(ui::IndexPath{0, 1}));
    };
    ASSERT_TRUE(firstRow());
    EXPECT_FALSE(firstRow()->readButton()->isHidden()) << "recorded: \"打开\"";
    ASSERT_TRUE(driver->tap(page->downloadListButton()));
    const auto downloads = std::dynamic_pointer_cast<DownloadListViewController>(navigation->topViewController());
    ASSERT_TRUE(downloads);
    downloads->view();
    ASSERT_TRUE(downloads->tableView()->pressRowAction(ui::IndexPath{0, 0}, "删除"));
    ASSERT_TRUE(driver->tapText("确定"));
    downloads->backBtnClicked();
    EXPECT_EQ(navigation->topViewController(), page);
    ASSERT_TRUE(firstRow());
    // With the record deleted the row offers the download again: the read button gives way to the
    // start button.
    EXPECT_TRUE(firstRow()->readButton()->isHidden());
    EXPECT_FALSE(firstRow()->startButton()->isHidden());
    DBManager::resetForTesting();

    // A document row opens the reader linked with that row.
    navigation->popToRootViewController(false);
    ASSERT_TRUE(page->tableView()->tapRow(ui::IndexPath{0, 1}));
    const auto reader = std::dynamic_pointer_cast<BWWebViewController>(navigation->topViewController());
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->isLocal());
    // Compares pointers: the reader has to hold the very object of the page's list, and a copy
    // with equal fields would fail.
    EXPECT_EQ(reader->model(), page->documents().front());
}

}  // namespace
}  // namespace lumesca::test
