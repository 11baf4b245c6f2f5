/*
 * Tests a paged strip that shows one page at a time but keeps three cells, the current page with a
 * neighbour on each side, in a scroll view three pages long. After a turn the strip shifts its
 * cells, reuses a spare one and scrolls back to the middle page, so paging can go round without
 * end. FlowPages acts as data source and delegate and names each cell after its page, which lets
 * the tests read from the names which cell went where. The view gets only weak pointers to it, so
 * the fixture owns it for the length of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "platform/ui/ImageView.h"
#include "support/UiFixture.h"
#include "widgets/SBPageFlowView.h"

namespace lumesca {
namespace {

constexpr double kFlowPageWidth = 200;
constexpr double kFlowPageHeight = 100;

// Pages made on demand, each cell named after the page it was made for; records the delegate's reports.
class FlowPages : public SBPageFlowViewDataSource, public SBPageFlowViewDelegate {
  public:
    int numberOfPagesInFlowView(SBPageFlowView&) override { return pages; }
    ui::Size sizeForPageInFlowView(SBPageFlowView&) override { return {kFlowPageWidth, kFlowPageHeight}; }
    // Makes a new view for each request and never asks the strip for a spare, so a reused cell can
    // show up only through didReloadData.
    std::shared_ptr<ui::View> flowView_cellForPageAtIndex(SBPageFlowView&, int index) override {
        auto cell = ui::make<ui::View>();
        cell->setAccessibilityIdentifier("page " + std::to_string(index));
        return cell;
    }
    void didReloadData_cellForPageAtIndex(const std::shared_ptr<ui::View>& cell, int index) override {
        // The old name must be logged before the next line overwrites it: an entry "page 4 -> 3"
        // means the cell made for page 4 now serves page 3.
        reloaded.push_back(cell->accessibilityIdentifier() + " -> " + std::to_string(index));
        cell->setAccessibilityIdentifier("page " + std::to_string(index));
    }
    void didScrollToPage_inFlowView(int index, SBPageFlowView&) override { scrolledTo.push_back(index); }

    int pages = 0;
    std::vector<std::string> reloaded;
    std::vector<int> scrolledTo;
};

std::vector<std::string> namesOf(const std::vector<std::shared_ptr<ui::View>>& cells) {
    std::vector<std::string> names;
    for (const auto& cell : cells) {
        names.push_back(cell->accessibilityIdentifier());
    }
    return names;
}

std::vector<int> tagsOf(const std::vector<std::shared_ptr<ui::View>>& cells) {
    std::vector<int> tags;
    for (const auto& cell : cells) {
        tags.push_back(cell->tag());
    }
    return tags;
}

using Names = std::vector<std::string>;

class SBPageFlowViewTest : public test::UiFixture {
  protected:
    // Page count, orientation, data source and delegate are in place before reloadData, which asks
    // for the cells. The layout pass then settles frames and offset, so a test can check the
    // result at once.
    std::shared_ptr<SBPageFlowView> showFlow(
        int pages, SBPageFlowView::Orientation orientation = SBPageFlowView::Orientation::Horizontal) {
        source->pages = pages;
        auto flow = ui::make<SBPageFlowView>(ui::Rect{0, 0, 320, 140});
        flow->setOrientation(orientation);
        flow->setDataSource(std::weak_ptr<SBPageFlowViewDataSource>(source));
        flow->setDelegate(std::weak_ptr<SBPageFlowViewDelegate>(source));
        flow->reloadData();
        flow->layoutIfNeeded();
        return flow;
    }

    // Keeps the data source alive, as the strip holds it weakly. GoogleTest builds a new fixture
    // object for each test, so the logs start empty.
    std::shared_ptr<FlowPages> source = std::make_shared<FlowPages>();
};

TEST_F(SBPageFlowViewTest, AReloadLaysOutThreePagesAroundTheCurrentOne) {
    struct Case {
        int pages;
        SBPageFlowView::Orientation orientation;
        Names inUse;
        Names reusable;
        bool scrolls;
        ui::Size contentSize;
        ui::Point offset;
    };
    const auto horizontal = SBPageFlowView::Orientation::Horizontal;
    // With no page or one page there is nothing to turn, so scrolling is off and the offset stays
    // at zero. From two pages on, indexes wrap around page 0: the neighbours are -1 and 1, the
    // spares -2 and 2. For six pages that gives 5 and 1 in use with 4 and 2 spare; for two pages
    // both neighbours are page 1 and both spares page 0.
    for (const auto& layout : {
             Case{0, horizontal, {}, {}, false, {600, 100}, {0, 0}},
             Case{1, horizontal, {"page 0"}, {}, false, {600, 100}, {0, 0}},
             Case{2,
                  horizontal,
                  {"page 1", "page 0", "page 1"},
                  {"page 0", "page 0"},
                  true,
                  {600, 100},
                  {200, 0}},
             Case{6,
                  horizontal,
                  {"page 5", "page 0", "page 1"},
                  {"page 4", "page 2"},
                  true,
                  {600, 100},
                  {200, 0}},
             Case{6,
                  SBPageFlowView::Orientation::Vertical,
                  {"page 5", "page 0", "page 1"},
                  {"page 4", "page 2"},
                  true,
                  {200, 300},
                  {0, 100}},
         }) {
        SCOPED_TRACE(testing::Message() << layout.pages << " pages");
        const auto flow = showFlow(layout.pages, layout.orientation);
        EXPECT_EQ(namesOf(flow->inUseCells()), layout.inUse);
        EXPECT_EQ(namesOf(flow->reusableCells()), layout.reusable);
        EXPECT_EQ(flow->scrollView()->isScrollEnabled(), layout.scrolls);
        EXPECT_EQ(flow->scrollView()->contentSize(), layout.contentSize);
        EXPECT_EQ(flow->scrollView()->contentOffset(), layout.offset);
        // (320 - 200) / 2 = 60 and (140 - 100) / 2 = 20.
        EXPECT_EQ(flow->scrollView()->frame(), (ui::Rect{60, 20, 200, 100})) << "one page, centred";
        if (!layout.inUse.empty()) {
            EXPECT_EQ(flow->cellForItemAtCurrentIndex()->accessibilityIdentifier(), "page 0");
            // A tag is 50 plus the page index, so page 0 carries 50.
            EXPECT_EQ(flow->cellForItemAtCurrentIndex()->tag(), 50);
            // With three cells the last one starts at 2 x 200 = 400; a single cell starts at 0.
            EXPECT_DOUBLE_EQ(flow->inUseCells().back()->frame().x(),
                             (layout.inUse.size() - 1) * kFlowPageWidth)
                << "cells go along x in either orientation";
        }
    }

    const auto empty = showFlow(0);
    EXPECT_FALSE(empty->cellForItemAtCurrentIndex());
    auto placeholder = ui::make<ui::ImageView>();
    empty->setDefaultImageView(placeholder);
    // The placeholder arrives after showFlow has already laid the strip out, so another pass is
    // requested to bring it in.
    empty->setNeedsLayout();
    empty->layoutIfNeeded();
    EXPECT_EQ(placeholder->superview(), empty->scrollView()) << "every layout pass rebuilds";
    EXPECT_EQ(placeholder->frame(), (ui::Rect{0, 0, 200, 100}));
}

TEST_F(SBPageFlowViewTest, PagesBesideTheCurrentOneFadeAndShrinkWithTheirDistance) {
    source->pages = 6;
    auto flow = ui::make<SBPageFlowView>(ui::Rect{0, 0, 320, 140});
    // Alpha and scale are set before the first reload, which is why this test builds its strip by
    // hand instead of calling showFlow.
    flow->setMinimumPageAlpha(0.4);
    flow->setMinimumPageScale(0.8);
    flow->setDataSource(std::weak_ptr<SBPageFlowViewDataSource>(source));
    flow->reloadData();
    flow->layoutIfNeeded();
    const auto& cells = flow->inUseCells();
    EXPECT_DOUBLE_EQ(cells[1]->alpha(), 1);
    EXPECT_TRUE(test::rectsNear(cells[1]->frame(), {200, 0, 200, 100}));
    EXPECT_DOUBLE_EQ(cells[0]->alpha(), 0.4);
    // One full page away, the cell has the minimum scale. The inset is 200 x (1 - 0.8) / 2 = 20
    // points and applies to all four sides, so the height falls to 100 - 40 = 60, not to 80.
    EXPECT_TRUE(test::rectsNear(cells[0]->frame(), {20, 20, 160, 60}));

    // The middle page rests at 200, so offset 250 is a quarter of a page past it. The current cell
    // gets alpha 0.85 and an inset of 0.25 x 20 = 5. The next one, at 400, is 0.75 of a page away:
    // alpha 0.55 and an inset of 15.
    flow->scrollView()->setContentOffset({250, 0});
    EXPECT_DOUBLE_EQ(cells[1]->alpha(), 1 - 0.25 * 0.6);
    EXPECT_NEAR(cells[1]->frame().x(), 200 + 5, 1e-9);
    EXPECT_DOUBLE_EQ(cells[2]->alpha(), 1 - 0.75 * 0.6);
    EXPECT_NEAR(cells[2]->frame().y(), 15, 1e-9);
}

TEST_F(SBPageFlowViewTest, TurningAPageShiftsTheCellsAndRecyclesTheOneLeftBehind) {
    const auto flow = showFlow(6);
    // 0.6 of a page is 120 points, enough to turn; the drag of 0.2 at the end of this test is not.
    ASSERT_TRUE(flow->scrollView()->drag({kFlowPageWidth * 0.6, 0}));
    EXPECT_EQ(flow->currentPageIndex(), 1);
    // Page 5 has left the three cells in use and waits as the spare behind, while the former spare
    // for page 2 has come into use. The spare for page 4 is the one that has to change its
    // content.
    EXPECT_EQ(namesOf(flow->inUseCells()), (Names{"page 0", "page 1", "page 2"}));
    EXPECT_EQ(tagsOf(flow->inUseCells()), (std::vector<int>{50, 51, 52}));
    EXPECT_EQ(namesOf(flow->reusableCells()), (Names{"page 5", "page 3"}));
    EXPECT_EQ(source->reloaded, Names{"page 4 -> 3"}) << "the cell that waited behind now waits ahead";
    EXPECT_EQ(flow->reusableCells()[1]->tag(), 53);
    EXPECT_EQ(source->scrolledTo, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(flow->scrollView()->contentOffset().x, kFlowPageWidth) << "back on the middle page";
    EXPECT_DOUBLE_EQ(flow->inUseCells()[2]->frame().x(), 2 * kFlowPageWidth);

    // Two turns back go from page 1 to 0 and then round to 5. Each time the spare ahead moves
    // behind and is reloaded: page 3 becomes 4, then page 2 becomes 3.
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(flow->scrollView()->drag({-kFlowPageWidth * 0.6, 0}));
    }
    EXPECT_EQ(flow->currentPageIndex(), 5) << "round the first page";
    EXPECT_EQ(namesOf(flow->inUseCells()), (Names{"page 4", "page 5", "page 0"}));
    EXPECT_EQ(tagsOf(flow->inUseCells()), (std::vector<int>{54, 55, 50}));
    EXPECT_EQ(namesOf(flow->reusableCells()), (Names{"page 3", "page 1"}));
    EXPECT_EQ(source->reloaded, (Names{"page 4 -> 3", "page 3 -> 4", "page 2 -> 3"}));
    EXPECT_EQ(source->scrolledTo, (std::vector<int>{1, 0, 5}));

    flow->scrollView()->drag({kFlowPageWidth * 0.2, 0});
    EXPECT_EQ(flow->currentPageIndex(), 5) << "a short drag falls back";
}

TEST_F(SBPageFlowViewTest, PageIndexesWrapAtBothEnds) {
    const auto flow = showFlow(4);
    // Covers one step outside each end: with four pages, -1 wraps to 3 and 4 wraps to 0.
    for (const auto& [index, valid] : {std::pair{-1, 3}, std::pair{0, 0}, std::pair{3, 3}, std::pair{4, 0}}) {
        EXPECT_EQ(flow->validPageValue(index), valid) << index;
    }
    auto spare = ui::make<ui::View>();
    flow->queueReusableCell(spare);
    flow->queueReusableCell(nullptr);
    // The reload left two spares and the extra view makes three; the null pointer is not queued.
    EXPECT_EQ(flow->reusableCells().size(), 3u);
    EXPECT_FALSE(flow->dequeueReusableCell());
}

}  // namespace
}  // namespace lumesca
