/*
 * Checks a paged grid of entries: its size, the order of its cells, its taps and the reuse of its
 * cells. GridOwner supplies the entries and row length and records taps; showGrid connects it to a
 * grid and adds that grid to a parent, which triggers the first load. Cells run down the columns
 * while entries read along the rows, so the tests translate between cell position and entry index,
 * and positions past the last entry are empty fillers. Later changes to the entries reach the
 * cells through reloadData().
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/MainCollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "screens/MainCollectionCell.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

// Divided by five entries a row, this gives columns 75 wide, the base of the frame arithmetic
// below.
constexpr double kGridScreenWidth = 375;

// The owner of a grid: gives the entries, the row length and records taps.
class GridOwner : public MainCollectionViewDataSource, public MainCollectionViewDelegate {
  public:
    // Hands out the same object on each call, so a test can change the entries in place and then
    // reload the grid.
    std::shared_ptr<MainCollectionManager> emotionManagerForView(MainCollectionView&) override {
        return content;
    }
    std::optional<int> numberOfPerRow() override { return perRow; }
    void didSelecteEmotion_atIndexPath(const std::shared_ptr<CollectionItem>& item,
                                       const ui::IndexPath& indexPath) override {
        taps.push_back({item, indexPath});
    }

    // The title and icon name carry the entry's index, which lets a test read from a cell's label
    // which entry it shows. Earlier entries are dropped, so a second call can shrink the list.
    void fill(int count, bool allNew = false) {
        content->emotions.clear();
        for (int index = 0; index < count; ++index) {
            auto item = std::make_shared<CollectionItem>();
            item->itemTitle = std::to_string(index);
            item->iconName = "icon_" + std::to_string(index);
            item->bHasNewMsg = allNew;
            content->emotions.push_back(std::move(item));
        }
    }

    struct Tap {
        std::shared_ptr<CollectionItem> item;
        ui::IndexPath indexPath;
    };
    std::shared_ptr<MainCollectionManager> content = std::make_shared<MainCollectionManager>();
    std::optional<int> perRow = 5;
    std::vector<Tap> taps;
};

class MainCollectionViewTest : public test::UiFixture {
  protected:
    // A grid as the home tabs make it, shown in a parent view (which reloads it).
    std::shared_ptr<MainCollectionView> showGrid(int count, std::optional<int> perRow = 5) {
        owner->perRow = perRow;
        owner->fill(count);
        // The height of 200 is just a start value: the grid replaces it when it sizes itself to
        // its entries.
        auto grid = ui::make<MainCollectionView>(ui::Rect{0, 100, kGridScreenWidth, 200});
        grid->setType("0");
        // The grid is given weak pointers, so the fixture's owner member is what keeps the source
        // and delegate alive during a test.
        grid->setDataSource(std::weak_ptr<MainCollectionViewDataSource>(owner));
        grid->setDelegate(std::weak_ptr<MainCollectionViewDelegate>(owner));
        parent->addSubview(grid);
        return grid;
    }

    // Takes a cell position, not an entry index. Null when the grid has no cell there or it is of
    // another type.
    static std::shared_ptr<MainCollectionCell> cellAt(MainCollectionView& grid, int position) {
        return std::dynamic_pointer_cast<MainCollectionCell>(
            grid.emotionCollectionView()->cellForItem({0, position}));
    }

    std::shared_ptr<GridOwner> owner = std::make_shared<GridOwner>();
    std::shared_ptr<ui::View> parent = ui::make<ui::View>(ui::Rect{0, 0, kGridScreenWidth, 667});
};

TEST_F(MainCollectionViewTest, TheGridSizesItselfAndItsPagesToTheEntries) {
    struct Case {
        int count;
        std::optional<int> perRow;
        int cells;
        int pages;
        bool indicatorShown;
        double gridHeight;
        double belowGrid;
    };
    // With five a row a full page has 10 cells, so 7 entries round up to 10 cells and 12 to 20 on
    // two pages; 4 entries fit one row and get no fillers. Without a row length a page has 4
    // cells, so 3 become 4 and 5 become 8. Two rows are 169 high, from two cells of 62 and three
    // gaps of 15, and one row is half that. Below the grid come 35 for a visible indicator, 10
    // after a single row, otherwise nothing.
    for (const auto& sizing : {
             Case{7, 5, 10, 1, false, 169, 0},
             Case{12, 5, 20, 2, true, 169, 35},
             Case{10, 5, 10, 1, false, 169, 0},
             Case{4, 5, 4, 1, false, 84.5, 10},
             Case{0, 5, 0, 0, false, 84.5, 10},
             Case{3, std::nullopt, 4, 1, false, 169, 0},
             Case{5, std::nullopt, 8, 2, true, 169, 35},
         }) {
        SCOPED_TRACE(testing::Message()
                     << sizing.count << " entries, " << sizing.perRow.value_or(-1) << " a row");
        const auto grid = showGrid(sizing.count, sizing.perRow);
        const auto& collection = grid->emotionCollectionView();
        const auto& indicator = grid->emotionPageControl();
        EXPECT_EQ(collection->numberOfItems(0), sizing.cells);
        EXPECT_DOUBLE_EQ(collection->frame().height(), sizing.gridHeight);
        EXPECT_DOUBLE_EQ(grid->frame().height(), collection->frame().maxY() + sizing.belowGrid);
        EXPECT_DOUBLE_EQ(grid->frame().y(), 100) << "only the height follows the entries";
        EXPECT_EQ(indicator->numberOfPages(), sizing.pages);
        EXPECT_EQ(!indicator->isHidden(), sizing.indicatorShown);
        // Holds for a hidden indicator too: it is placed whether or not there is more than one
        // page.
        EXPECT_DOUBLE_EQ(indicator->frame().y(), collection->frame().maxY() + 3);
        // The parent lives through the whole loop, so each grid is taken out before the next one
        // is shown.
        grid->removeFromSuperview();
    }
}

TEST_F(MainCollectionViewTest, EachPageShowsItsEntriesRowByRow) {
    const auto grid = showGrid(12);
    struct Case {
        int position;
        int index;
    };
    // Within a page of 10, an even position is in the top row and an odd one in the bottom row,
    // and half the position is the column. Position 14 is page 2, column 2, top row: 10 + 2 = 12.
    // Position 11 is page 2, column 0, bottom row: 10 + 5 = 15, which is past the 12 entries and
    // so a filler.
    for (const auto& mapped : {Case{0, 0}, Case{1, 5}, Case{2, 1}, Case{8, 4}, Case{9, 9}, Case{10, 10},
                               Case{11, 15}, Case{14, 12}, Case{19, 19}}) {
        EXPECT_EQ(grid->changeIndex_Count(mapped.position, 12), mapped.index) << mapped.position;
    }
    EXPECT_EQ(grid->changeIndex_Count(3, 4), 3) << "a single row is not rearranged";

    // The first page on screen: entries 0-4 in the top row and 5-9 in the bottom row, left to right.
    const double column = kGridScreenWidth / 5;
    for (int index = 0; index < 10; ++index) {
        // The mapping turned round: entry 7 is column 2 of the bottom row, so 2 * 2 + 1 gives
        // position 5.
        const int position = (index % 5) * 2 + index / 5;
        const auto cell = cellAt(*grid, position);
        ASSERT_TRUE(cell) << position;
        EXPECT_EQ(cell->labTitle()->text(), std::to_string(index));
        // A cell 50 wide is centred in its 75-wide column, so the first starts at 12.5 and the
        // next at 87.5.
        EXPECT_DOUBLE_EQ(cell->frame().x(), (column - 50) / 2 + (index % 5) * column);
        EXPECT_DOUBLE_EQ(cell->frame().y(), index < 5 ? 15 : 15 + 62 + 15);
        EXPECT_EQ(cell->emotionImageView()->image()->name(), "icon_" + std::to_string(index));
    }
    const auto& collection = grid->emotionCollectionView();
    EXPECT_DOUBLE_EQ(collection->contentSize().width, 2 * kGridScreenWidth) << "whole pages";
}

TEST_F(MainCollectionViewTest, ATapReportsTheEntryShownAndAFillerReportsNothing) {
    const auto grid = showGrid(15);
    const auto& collection = grid->emotionCollectionView();
    ASSERT_TRUE(collection->tapItem({0, 14})) << "page 2, top row, third column";
    ASSERT_TRUE(collection->tapItem({0, 1}));
    ASSERT_EQ(owner->taps.size(), 2u);
    EXPECT_EQ(owner->taps[0].item, owner->content->emotions[12]);
    // The path reported holds the entry's index, 12, and not the position tapped, 14, so an owner
    // can look up its own list with it.
    EXPECT_EQ(owner->taps[0].indexPath, (ui::IndexPath{0, 12}));
    EXPECT_EQ(owner->taps[1].item, owner->content->emotions[5]);
    EXPECT_EQ(owner->taps[1].indexPath, (ui::IndexPath{0, 5}));

    // With 15 entries the second page has just its top row filled. Positions 15 and 19 map to
    // entries 17 and 19, both beyond the end.
    collection->tapItem({0, 15});
    collection->tapItem({0, 19});
    EXPECT_EQ(owner->taps.size(), 2u) << "empty cells of the last page";
}

TEST_F(MainCollectionViewTest, APersonTappingATitleOnTheSecondPageOpensThatEntry) {
    test::UiDriver driver(ui::make<ui::ViewController>());
    const auto grid = showGrid(15);
    driver.topViewController()->view()->addSubview(parent);
    // Entry 12 is on the second page, so the grid has to be turned before a finger can reach its
    // title.
    ASSERT_TRUE(grid->emotionCollectionView()->drag({kGridScreenWidth * 0.6, 0}));
    ASSERT_TRUE(driver.tapText("12")) << driver.dump();
    ASSERT_EQ(owner->taps.size(), 1u);
    EXPECT_EQ(owner->taps[0].item->itemTitle, "12");
    EXPECT_EQ(owner->taps[0].indexPath, (ui::IndexPath{0, 12}));
}

TEST_F(MainCollectionViewTest, LettingGoOnTheSecondPageMovesTheIndicator) {
    const auto grid = showGrid(15);
    const auto& collection = grid->emotionCollectionView();
    ASSERT_TRUE(collection->drag({kGridScreenWidth * 0.7, 0}));
    // The drag covers 0.7 of the width, yet the offset ends on a whole page: the grid snaps when
    // let go.
    EXPECT_DOUBLE_EQ(collection->contentOffset().x, kGridScreenWidth);
    EXPECT_EQ(grid->emotionPageControl()->currentPage(), 1);
    const auto cell = cellAt(*grid, 14);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labTitle()->text(), "12");

    ASSERT_TRUE(collection->drag({-kGridScreenWidth * 0.8, 0}));
    EXPECT_EQ(grid->emotionPageControl()->currentPage(), 0);
}

TEST_F(MainCollectionViewTest, TheRedDotFollowsTheEntryAReusedCellShows) {
    const auto grid = showGrid(10);
    owner->content->emotions[0]->bHasNewMsg = true;
    grid->reloadData();
    EXPECT_FALSE(cellAt(*grid, 0)->viewRedDot()->isHidden());
    EXPECT_TRUE(cellAt(*grid, 1)->viewRedDot()->isHidden());

    owner->content->emotions[0]->bHasNewMsg = false;
    grid->reloadData();
    EXPECT_TRUE(cellAt(*grid, 0)->viewRedDot()->isHidden());

    // Every entry new, then fewer entries: the cells now empty fillers lose their dots and titles.
    owner->fill(10, true);
    grid->reloadData();
    owner->fill(7, true);
    grid->reloadData();
    for (int position = 0; position < 10; ++position) {
        const auto cell = cellAt(*grid, position);
        ASSERT_TRUE(cell);
        // With 7 entries the fillers are positions 5, 7 and 9, which map to 7, 8 and 9. They
        // showed new entries a moment ago, so a cell that isn't cleared on reuse would keep its
        // dot and title.
        const bool filler = grid->changeIndex_Count(position, 7) >= 7;
        EXPECT_EQ(cell->viewRedDot()->isHidden(), filler) << position;
        EXPECT_EQ(cell->item() == nullptr, filler) << position;
        EXPECT_EQ(cell->labTitle()->text().empty(), filler) << position;
    }
}

TEST_F(MainCollectionViewTest, TheGridFollowsItsParentsWidthAndKeepsWhatItIsGivenForItsCells) {
    const auto grid = showGrid(12);
    EXPECT_TRUE(grid->isShowEmotionStoreButton());
    EXPECT_EQ(grid->backgroundColor(), ui::Color::white(0.961));
    parent->setFrame({0, 0, 320, 667});
    EXPECT_DOUBLE_EQ(grid->frame().width(), 320) << "the width follows the parent";
    // The 12 entries still take two rows and an indicator at the narrower width, hence the
    // unchanged 204.
    EXPECT_DOUBLE_EQ(grid->frame().height(), 169 + 35) << "the height follows the entries only";

    grid->setcellSize_EdgeInsets_ResizeHeight({60, 70}, {1, 2, 3, 4}, true);
    EXPECT_EQ(grid->cellSize(), (ui::Size{60, 70}));
    EXPECT_EQ(grid->edgeInsets(), (ui::EdgeInsets{1, 2, 3, 4}));
    EXPECT_TRUE(grid->bResize());
    EXPECT_DOUBLE_EQ(grid->frame().height(), grid->emotionCollectionView()->frame().height())
        << "sized to its grid, not to nothing";
}

TEST_F(MainCollectionViewTest, ACellsSetupMakesAgainOnlyThePartsItLost) {
    const auto grid = showGrid(3);
    const auto cell = cellAt(*grid, 0);
    ASSERT_TRUE(cell);
    // These copies keep the old parts alive after their removal, so a part made anew can't happen
    // to get the same address and pass for the old one.
    const auto icon = cell->emotionImageView();
    const auto title = cell->labTitle();
    const auto dot = cell->viewRedDot();
    cell->setup();
    EXPECT_EQ(cell->emotionImageView(), icon);
    EXPECT_EQ(cell->labTitle(), title);
    EXPECT_EQ(cell->viewRedDot(), dot);

    title->removeFromSuperview();
    cell->setup();
    ASSERT_NE(cell->labTitle(), title);
    // The title begins where 50 of the cell's height is used and adds 12, which makes up the 62
    // counted in the row heights above.
    EXPECT_EQ(cell->labTitle()->frame(), (ui::Rect{0, 50, cell->bounds().width(), 12}));
    EXPECT_TRUE(cell->labTitle()->isDescendantOf(*cell));
    EXPECT_EQ(cell->emotionImageView(), icon);

    // A lost icon takes its red dot with it: both are made again, the icon at the cell's top left.
    icon->removeFromSuperview();
    cell->setup();
    ASSERT_NE(cell->emotionImageView(), icon);
    EXPECT_EQ(cell->emotionImageView()->frame(), (ui::Rect{0, -3, 50, 50}));
    ASSERT_NE(cell->viewRedDot(), dot);
    // The dot hangs on the icon and not on the cell, so a new icon needs a new dot.
    EXPECT_EQ(cell->viewRedDot()->superview(), cell->emotionImageView());
    EXPECT_TRUE(cell->viewRedDot()->isHidden());
}

}  // namespace
}  // namespace lumesca
