/*
 * Checks the folding table view and the bag's bought, notes and favourites screens through what a
 * user sees and taps. The folding test drives a table directly from an in-memory data source. The
 * list tests script a server reply, push the screen, wait until its data has arrived, then tap
 * rows and look at the page on top, the recorded plays or the stored history. The scripted answer
 * has to be in place before the screen is pushed, since opening the screen sends the request.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "CourseShopFixture.h"
#include "courseshop/BoughtTableViewCell.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/GatelegSectionTableView.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXMyBoughtVC.h"
#include "courseshop/KXMyNoteVC.h"
#include "courseshop/KXWebViewController.h"
#include "courseshop/NotesTableViewCell.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace lumesca {
namespace {

// Builds one group whose item ids and titles are made from the name and the index: "数学" with 2
// items gives ids 数学0 and 数学1, titled 数学课0 and 数学课1. With 0 items the list is still an empty
// array, not null, because it starts as array().
nlohmann::json boughtGroup(const std::string& name, int items) {
    nlohmann::json list = nlohmann::json::array();
    for (int index = 0; index < items; ++index) {
        list.push_back({{"id", name + std::to_string(index)},
                        {"title", name + "课" + std::to_string(index)},
                        {"author", "王"},
                        {"validity", "一年"}});
    }
    return {{"reid", name}, {"retitle", name}, {"reslist", list}};
}

// Keeps the order of the pairs, so a pair's position is the section index the test later asks the
// table for.
nlohmann::json boughtReply(const std::vector<std::pair<std::string, int>>& groups) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, items] : groups) {
        list.push_back(boughtGroup(name, items));
    }
    return {{"result", "1"}, {"list", list}};
}

class MyBagListsTest : public test::CourseShopFixture {
  protected:
    // Pushes the screen and returns it once its rows are there. The second wait needs a non-empty
    // arrData, so this suits replies with at least one group; a refused or empty list has to be
    // opened by hand. The checks are EXPECT, so the screen is returned even when a wait fails.
    template <class Screen>
    std::shared_ptr<Screen> openList(const std::string& command) {
        auto screen = ui::make<Screen>();
        push(screen);
        EXPECT_TRUE(waitForCalls(command, 1));
        EXPECT_TRUE(waitUntil([&] { return !screen->arrData().empty(); }));
        driver->runPending();
        return screen;
    }
    // Finds the first button among the header's direct subviews. A missing header is replaced by
    // an empty list, so both "no header" and "no button" come back as nullptr for the caller to
    // assert on.
    static std::shared_ptr<ui::Button> arrowOf(GatelegSectionTableView& table, int section) {
        const auto header = table.headerViewForSection(section);
        for (const auto& view : header ? header->subviews() : std::vector<std::shared_ptr<ui::View>>{}) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
                return button;
            }
        }
        return nullptr;
    }
};

// Groups of the given sizes, titled by their index.
class FoldingSource : public GatelegSectionTableViewDataSource, public GatelegSectionTableViewDelegate {
  public:
    // Entry i is the row count of section i. The test changes it in place, and the table is told
    // through reloadData.
    std::vector<int> groups;
    // Paths of the selected rows, in the order the table reported them.
    std::vector<ui::IndexPath> taps;
    int numberOfSectionsInTableView(GatelegSectionTableView&) override {
        return static_cast<int>(groups.size());
    }
    int tableView_numberOfRowsInSection(GatelegSectionTableView&, int section) override {
        // at() throws when the table asks for a section past the end, so a stale index left from a
        // longer list ends the test instead of reading outside the vector.
        return groups.at(static_cast<std::size_t>(section));
    }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(GatelegSectionTableView&,
                                                                       const ui::IndexPath&) override {
        return ui::make<ui::TableViewCell>();
    }
    std::string tableView_titleForHeaderInSection(GatelegSectionTableView&, int section) override {
        return "组" + std::to_string(section);
    }
    double tableView_heightForHeaderInSection(GatelegSectionTableView&, int) override { return 30; }
    double tableView_heightForRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath&) override {
        return 40;
    }
    void tableView_didSelectRowAtIndexPath(GatelegSectionTableView&,
                                           const ui::IndexPath& indexPath) override {
        taps.push_back(indexPath);
    }
};

// The fold state belongs to the section index, not to the group shown there. It lasts through a
// reload that still has that index and is dropped once a reload has fewer sections.
TEST_F(MyBagListsTest, FoldingFollowsTheSectionIndexAcrossReloads) {
    const auto source = std::make_shared<FoldingSource>();
    source->groups = {2, 1, 2};
    const auto table = GatelegSectionTableView::initWithFrame_style({0, 0, 375, 600});
    table->mDataSource = source;
    table->mDelegate = source;
    home->view()->addSubview(table);
    table->reloadData();
    table->layoutSubviews();
    EXPECT_EQ(table->style(), ui::TableViewStyle::Grouped);
    ASSERT_TRUE(arrowOf(*table, 2)) << driver->dump();
    EXPECT_FALSE(arrowOf(*table, 2)->isSelected());
    // The arrow is named for its section and what a tap on it does to it.
    EXPECT_EQ(arrowOf(*table, 2)->accessibilityLabel(), "组2，收起");
    ASSERT_TRUE(driver->tap(arrowOf(*table, 2)));
    EXPECT_TRUE(table->GetSectionStatus(2));
    // The source still reports 2 rows here; the table itself answers 0 for a folded section.
    EXPECT_EQ(table->numberOfRows(2), 0);
    EXPECT_TRUE(arrowOf(*table, 2)->isSelected());
    EXPECT_EQ(arrowOf(*table, 2)->accessibilityLabel(), "组2，展开");

    source->groups = {1, 3, 4};  // other groups, same count: the third section stays folded
    table->reloadData();
    EXPECT_TRUE(table->GetSectionStatus(2));
    EXPECT_EQ(table->numberOfRows(2), 0);
    EXPECT_EQ(table->numberOfRows(1), 3);

    // Two sections leave no index 2, so its fold is forgotten. When four sections come back,
    // section 2 has to start unfolded like the others.
    source->groups = {1, 1};
    table->reloadData();
    source->groups = {1, 1, 2, 2};
    table->reloadData();
    for (int section = 0; section < 4; ++section) {
        EXPECT_FALSE(table->GetSectionStatus(section)) << section;
    }

    // A tap on the header itself folds once; a second unfolds.
    table->layoutSubviews();
    const auto header = table->headerViewForSection(1);
    ASSERT_TRUE(header);
    const auto tap = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(header->gestureRecognizers().at(0));
    ASSERT_TRUE(tap);
    ASSERT_TRUE(tap->simulateTap({5, 5}));
    EXPECT_TRUE(table->GetSectionStatus(1));
    table->layoutSubviews();
    EXPECT_EQ(arrowOf(*table, 1)->accessibilityLabel(), "组1，展开");
    // The header is looked up again for the second tap, so the check does not depend on the table
    // keeping the same header view after a fold.
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::TapGestureRecognizer>(
                    table->headerViewForSection(1)->gestureRecognizers().at(0))
                    ->simulateTap({5, 5}));
    EXPECT_FALSE(table->GetSectionStatus(1));

    // Section 3 has two rows, so {3, 1} is its last. The delegate hears of the tap, and the table
    // keeps no row selected afterwards.
    table->tapRow({3, 1});
    EXPECT_EQ(source->taps, (std::vector<ui::IndexPath>{{3, 1}}));
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

// A row opens a web page for its item, while a group without items still takes up a section with a
// header and 0 rows.
TEST_F(MyBagListsTest, BoughtRowsOpenTheirPageAndAnEmptyGroupShowsItsHeaderAlone) {
    answer("getBoughtList", boughtReply({{"数学", 2}, {"语文", 0}}));
    const auto list = openList<KXMyBoughtVC>("getBoughtList");
    EXPECT_EQ(list->title(), "已购买的资源");
    const auto table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(1), 0);
    EXPECT_TRUE(table->headerViewForSection(1));
    const auto cell = std::dynamic_pointer_cast<BoughtTableViewCell>(table->cellForRow({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->authorLabel()->text(), "主讲人:王");
    EXPECT_EQ(cell->validityLabel()->text(), "有效期:一年");
    // The button inside the cell takes no touches itself, so it cannot catch a tap meant for the
    // row.
    EXPECT_FALSE(cell->btnButton()->isUserInteractionEnabled());
    ASSERT_TRUE(table->tapRow({0, 1}));
    driver->runPending();
    const auto page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "数学课1");
    // The part after the comma is the tapped item's id: row 1 of "数学" was given the id 数学1 by
    // boughtGroup.
    EXPECT_EQ(extendOf(page->url()), "1001,数学1");
}

// A refusal leaves the list empty and its "desc" text off the screen. openList would wait in vain
// for rows here, so the screen is pushed directly.
TEST_F(MyBagListsTest, ARefusedListStaysEmptyWithoutATip) {
    answer("getBoughtList", {{"result", "0"}, {"desc", "失败"}});
    const auto list = ui::make<KXMyBoughtVC>();
    push(list);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(calls("getBoughtList").size(), 1U);
    // The clock moves on a little after the reply, so that a tip shown with a short delay would be
    // found too.
    driver->advance(0.1);
    EXPECT_TRUE(list->arrData().empty());
    EXPECT_FALSE(driver->findByText("失败"));
}

// One subject with two notes: 41 has a video path and the fields a history row takes, while 42 has
// an empty path and so counts as a note without a video.
nlohmann::json notesReply() {
    return {{"result", "1"},
            {"list",
             {{{"reid", 1},
               {"retitle", "数学"},
               {"video_note",
                {{{"id", 41},
                  {"title", "第一讲"},
                  {"content", "好[#微笑]"},
                  {"date", "2026-12-01"},
                  {"video_path", "http://v/41.flv"},
                  {"combo", 9},
                  {"parentid", 0},
                  {"res_author", "李"}},
                 {{"id", 42}, {"title", "第二讲"}, {"content", "无视频"}, {"video_path", ""}}}}}}}};
}

// The row's action depends on the note's video path: with one it plays and is written to the
// history, without one it opens a web page.
TEST_F(MyBagListsTest, ANoteWithAVideoPlaysItAndWritesOneHistoryRow) {
    answer("getNoteList", notesReply());
    const auto notes = openList<KXMyNoteVC>("getNoteList");
    EXPECT_EQ(notes->title(), "我的笔记");
    int historyPosts = 0;
    os::NotificationCenter::defaultCenter().addObserver(this, CourseShopNotifications::kHistoryUpdate,
                                                        [&](const os::Notification&) { ++historyPosts; });
    const auto cell = std::dynamic_pointer_cast<NotesTableViewCell>(notes->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->videoLabel()->text(), "视频:第一讲 数学");
    EXPECT_EQ(cell->dateLabel()->text(), "记录时间:2026-12-01");

    // Tapping the same note twice plays it twice and posts the update twice, yet the history holds
    // a single row for resource 41.
    ASSERT_TRUE(notes->tableView()->tapRow({0, 0}));
    ASSERT_TRUE(notes->tableView()->tapRow({0, 0}));
    ASSERT_EQ(plays.size(), 2U);
    EXPECT_EQ(plays[0].title, "第一讲 数学");
    EXPECT_EQ(plays[0].url, "http://v/41.flv");
    EXPECT_EQ(historyPosts, 2);
    const auto history = KXDBManager::searchAllHistoryModels();
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0]->resId, 41);
    EXPECT_EQ(history[0]->title, "第一讲 数学");
    EXPECT_EQ(history[0]->author, "李");

    // Note 42 has an empty path, so its page opens with id 42 in the address, and the counts of
    // plays and history rows stay at 2 and 1.
    ASSERT_TRUE(notes->tableView()->tapRow({0, 1}));
    driver->runPending();
    const auto page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "第二讲 数学");
    EXPECT_EQ(extendOf(page->url()), "1001,42");
    EXPECT_EQ(plays.size(), 2U);
    EXPECT_EQ(KXDBManager::searchAllHistoryModels().size(), 1U);
    os::NotificationCenter::defaultCenter().removeObserver(this);
}

// No answer is scripted because opening this page is expected to send nothing to the gateway.
TEST_F(MyBagListsTest, TheFavouritesPageIsTitledAndEmpty) {
    const auto page = ui::make<KXMyFavoriteVC>();
    push(page);
    EXPECT_EQ(page->title(), "我的收藏");
    EXPECT_TRUE(servers.gateway.calls().empty());
}

}  // namespace
}  // namespace lumesca
