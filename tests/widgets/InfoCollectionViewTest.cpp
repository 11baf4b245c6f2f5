/*
 * Exercises a two-column news grid that asks a data source for its sections and reports presses to
 * a delegate. One owner object plays both roles: tests fill its sections, show the grid, and then
 * read the grid's measurements, cells and headers or the presses the owner recorded. A reload
 * pulls the sections in again and resizes the grid, so changes to the owner show up after the next
 * reload. The screen is fixed at 320 points wide because the expected frames depend on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/InfoCollectionView.h"
#include "widgets/InfoCollectionCell.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

// The screen behind an info grid: sections of news items, and what was pressed.
class InfoGridOwner : public InfoCollectionViewDataSource, public InfoCollectionViewDelegate {
  public:
    // No answer makes the grid assume one section, which differs from answering zero. The flag
    // lets a test choose between the two.
    std::optional<int> numberOfSectionsInInfoCollectionView(InfoCollectionView&) override {
        return answersSectionCount ? std::optional<int>(static_cast<int>(sections.size())) : std::nullopt;
    }
    // The section is used as an index without a check, so the grid must ask just for sections
    // within the count it was given.
    int infoCollectionView_numberOfItemsInSection(InfoCollectionView&, int section) override {
        return static_cast<int>(sections[static_cast<std::size_t>(section)]->infoItems.size());
    }
    std::shared_ptr<const InfoCollectionManager> managerForInfoCollectionView_atSection(
        InfoCollectionView&, int section) override {
        return sections[static_cast<std::size_t>(section)];
    }
    void infoCollectionView_didSelectInfoItem_AtIndexPath(InfoCollectionView&,
                                                          const ui::IndexPath& indexPath) override {
        pressedItems.push_back(indexPath);
    }
    void infoCollectionView_didSelectSectionRightBtnAtSection(InfoCollectionView&, int section) override {
        pressedButtons.push_back(section);
    }

    // An empty button name hides the header's button. Items are numbered from zero in name,
    // description and picture address, so a cell can be matched to its item.
    void addSection(const std::string& title, const std::string& button, int items) {
        auto section = std::make_shared<InfoCollectionManager>();
        section->infoSectionTitle = title;
        section->infoSectionRightBtnName = button;
        for (int index = 0; index < items; ++index) {
            section->infoItems.push_back({"app_one.jpg",
                                          "http://192.0.2.7/news/" + std::to_string(index) + ".jpg",
                                          title + " " + std::to_string(index),
                                          "2016-09-0" + std::to_string(index), std::to_string(index)});
        }
        sections.push_back(std::move(section));
    }

    bool answersSectionCount = true;
    std::vector<std::shared_ptr<InfoCollectionManager>> sections;
    std::vector<ui::IndexPath> pressedItems;
    std::vector<int> pressedButtons;
};

class InfoCollectionViewTest : public test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Set after the base fixture's own set-up and before any grid is made, so that the grids
        // are measured against this width.
        ui::Screen::main().set(320, 568);
    }

    // The grid receives weak references, so the fixture's owner has to outlive it. Both roles are
    // set before the reload, which needs the data source to find any sections. The starting height
    // of 100 is replaced.
    std::shared_ptr<InfoCollectionView> showGrid() {
        auto grid = ui::make<InfoCollectionView>(ui::Rect{0, 200, 320, 100});
        grid->setDataSource(std::weak_ptr<InfoCollectionViewDataSource>(owner));
        grid->setDelegate(std::weak_ptr<InfoCollectionViewDelegate>(owner));
        grid->reloadData();
        return grid;
    }

    std::shared_ptr<InfoGridOwner> owner = std::make_shared<InfoGridOwner>();
};

TEST_F(InfoCollectionViewTest, TheGridTakesTheHeightOfItsRowsInTwoColumns) {
    struct Case {
        bool answersSectionCount;
        std::vector<int> itemsPerSection;
        // Rows are counted per section and then added up, with an odd item taking a row of its
        // own: sections of 4, 3 and 0 items give 2 + 2 + 0 = 4.
        int rows;
        int emptySections = 0;  // each shows its header alone
    };
    for (const auto& sizing : {Case{true, {5}, 3}, Case{false, {5}, 3}, Case{true, {2, 1}, 2},
                               Case{true, {4, 3, 0}, 4, 1}, Case{true, {0}, 0, 1}}) {
        // The owner is shared by all cases, so the sections of the previous case have to go first.
        owner->sections.clear();
        owner->answersSectionCount = sizing.answersSectionCount;
        for (const int items : sizing.itemsPerSection) {
            owner->addSection("精彩资讯", "更多>", items);
        }
        const auto grid = showGrid();
        SCOPED_TRACE(testing::Message() << sizing.rows << " rows");
        // Two columns of 145 leave 30 of the 320 points for spacing.
        EXPECT_DOUBLE_EQ(grid->cellSize().width, 145);
        EXPECT_NEAR(grid->cellSize().height, 95.7, 1e-9);
        // Each row counts 95.7 + 40 = 135.7 and each empty section 30. Five items make 3 rows, so
        // 407.1; sections of 4, 3 and 0 items give 4 * 135.7 + 30 = 572.8.
        EXPECT_NEAR(grid->fViewHeight(), sizing.rows * (95.7 + 40) + sizing.emptySections * 30, 1e-9);
        // The view is 10 points taller than the collection inside it, so 407.1 becomes 417.1.
        EXPECT_NEAR(grid->getInfoCollectionViewHeight(), grid->fViewHeight() + 10, 1e-9);
        EXPECT_NEAR(grid->frame().height(), grid->getInfoCollectionViewHeight(), 1e-9);
        EXPECT_NEAR(grid->collection()->frame().height(), grid->fViewHeight(), 1e-9);
        EXPECT_EQ(grid->collection()->numberOfSections(), static_cast<int>(sizing.itemsPerSection.size()));
    }

    owner->answersSectionCount = true;
    owner->sections.clear();
    owner->addSection("精彩资讯", "更多>", 2);
    const auto grid = showGrid();
    const double height = grid->fViewHeight();
    // The owner now answers zero sections, not nothing. The grid drops its headers but keeps its
    // last height instead of shrinking.
    owner->sections.clear();
    grid->reloadData();
    EXPECT_EQ(grid->collection()->numberOfSections(), 0);
    EXPECT_DOUBLE_EQ(grid->fViewHeight(), height) << "no sections keeps the height it had";
    EXPECT_TRUE(grid->sectionHeaders().empty());
}

TEST_F(InfoCollectionViewTest, ItemsShowTheirPictureNameAndDescriptionInRows) {
    owner->addSection("精彩资讯", "更多>", 3);
    const auto grid = showGrid();
    const auto cell =
        std::dynamic_pointer_cast<InfoCollectionCell>(grid->collection()->cellForItem(ui::IndexPath{0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->frame().x(), 10) << "third item starts the second row";
    // Header 30, gap 10, first row 95.7 and another gap of 10 put the second row at 145.7.
    EXPECT_NEAR(cell->frame().y(), 30 + 10 + 95.7 + 10, 1e-9);
    EXPECT_EQ(cell->appNameLabel()->text(), "精彩资讯 2");
    EXPECT_EQ(cell->appAddLabel()->text(), "2016-09-02");
    EXPECT_EQ(cell->appAddLabel()->textColor(), ui::Color::hex(InfoCollectionCell::kDescriptionColor));
    // The picture leaves the lowest 40 points of the cell to the labels, and the description ends
    // exactly at the cell's bottom edge.
    EXPECT_NEAR(cell->appIcon()->frame().height(), 95.7 - 40, 1e-9);
    EXPECT_NEAR(cell->appAddLabel()->frame().maxY(), 95.7, 1e-9);
    // The item names a file with an extension, while the picture's name comes without it.
    EXPECT_EQ(cell->appIcon()->image()->name(), "app_one") << "the shipped picture until the icon loads";
    ASSERT_TRUE(cell->appIcon()->imageURL());
    EXPECT_EQ(cell->appIcon()->imageURL()->absoluteString(), "http://192.0.2.7/news/2.jpg");
    // Three items, three requests: each picture is asked for once.
    EXPECT_EQ(transport->requestCount(), 3u);
}

TEST_F(InfoCollectionViewTest, SectionHeadersShowTitlesAndOnlyNamedButtons) {
    // The arrow needs a known size, 8 by 13, before the grid is built, because the button frames
    // checked below are worked out from it.
    ui::ImageCatalog::shared().add("cona_right", std::make_shared<img::Bitmap>(8, 13));
    owner->addSection("精彩资讯", "更多>", 2);
    owner->addSection("观看记录", "", 1);
    const auto grid = showGrid();
    const auto& headers = grid->sectionHeaders();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0]->labTitle()->text(), "精彩资讯");
    EXPECT_FALSE(headers[0]->btnParam()->isHidden());
    EXPECT_EQ(headers[0]->btnParam()->currentTitle(), "更多>");
    EXPECT_EQ(headers[0]->btnParam()->frame(), (ui::Rect{320 - 40, 10, 44, 20}));
    // The button is right-aligned, its arrow to the right of its title, ending at the screen's right edge
    // (the button runs 4 points past it).
    const auto& more = headers[0]->btnParam();
    // Without this layout pass the frames of the arrow and the title inside the button might not
    // be set yet.
    more->layoutIfNeeded();
    // In the button's own coordinates the arrow runs from 32 to 40 and is centred in the height of
    // 20, at 3.5. The title ends at 32, where the arrow begins, and must fit without being
    // shortened.
    EXPECT_EQ(more->imageView()->frame(), (ui::Rect{40 - 8, (20 - 13) / 2.0, 8, 13}));
    EXPECT_EQ(more->titleLabel()->frame().maxX(), 40 - 8);
    EXPECT_FALSE(more->titleLabel()->textLayout().ellipsis);
    EXPECT_EQ(headers[1]->labTitle()->text(), "观看记录");
    EXPECT_TRUE(headers[1]->btnParam()->isHidden());
    // The header's tag holds its section number.
    EXPECT_EQ(headers[1]->tag(), 1);
    EXPECT_DOUBLE_EQ(headers[0]->frame().y(), 0);
    EXPECT_NEAR(headers[1]->frame().y(), 30 + 10 + 95.7 + 10, 1e-9) << "below the first section";

    owner->sections.pop_back();
    grid->reloadData();
    ASSERT_EQ(grid->sectionHeaders().size(), 1u) << "a section gone takes its header along";
    // Counts the cells plus a single header, so a header of a removed section that stayed behind
    // in the view would be noticed.
    EXPECT_EQ(grid->collection()->subviews().size(), grid->collection()->visibleCells().size() + 1);
}

TEST_F(InfoCollectionViewTest, PressesReportTheSectionAndRow) {
    owner->addSection("精彩资讯", "更多>", 2);
    owner->addSection("观看记录", "全部", 3);
    const auto grid = showGrid();
    // Pressed in reverse order and in different sections, so that a mix-up of section and row, or
    // of the order, would show.
    ASSERT_TRUE(grid->collection()->tapItem({1, 2}));
    ASSERT_TRUE(grid->collection()->tapItem({0, 0}));
    EXPECT_EQ(owner->pressedItems, (std::vector<ui::IndexPath>{{1, 2}, {0, 0}}));

    // Sends the press straight to the button instead of tapping the screen. Starting with the
    // second header shows that each button reports its own section.
    grid->sectionHeaders()[1]->btnParam()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    grid->sectionHeaders()[0]->btnParam()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(owner->pressedButtons, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace lumesca
