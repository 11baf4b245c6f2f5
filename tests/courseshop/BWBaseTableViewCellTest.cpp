/*
 * Follows one 320 by 80 cell's separator line as its type, left inset and thickness change, each
 * setter building on the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include "doclibrary/BWBaseTableViewCell.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

using BWBaseTableViewCellTest = test::UiFixture;

TEST_F(BWBaseTableViewCellTest, TheSeparatorFollowsItsTypeInsetAndThickness) {
    const auto cell = ui::make<BWBaseTableViewCell>();
    cell->setFrame({0, 0, 320, 80});
    cell->layoutSubviews();
    ASSERT_TRUE(cell->sepLine());
    EXPECT_EQ(cell->sepLine()->frame(), (ui::Rect{0, 79, 320, 1})) << "along the bottom at first";

    cell->setLeftSeplineSpace(10);
    cell->setSepLineHeight(0.5);
    // Both setters move the line without another layout call: x is 10, the width 320 - 10 = 310
    // and y 80 - 0.5 = 79.5.
    EXPECT_EQ(cell->sepLine()->frame(), (ui::Rect{10, 79.5, 310, 0.5}));
    cell->setSepLineType(BWBaseTableViewCell::kSepLineTop);
    EXPECT_EQ(cell->sepLine()->frame(), (ui::Rect{10, 0, 310, 0.5}));

    cell->setSepLineType(BWBaseTableViewCell::kSepLineNone);
    EXPECT_EQ(cell->sepLine(), nullptr);
    cell->setLeftSeplineSpace(20);
    EXPECT_EQ(cell->sepLine(), nullptr) << "no line comes back while the type is 2";
    // The inset set while there was no line was kept, so the new line is 320 - 20 = 300 wide.
    cell->setSepLineType(BWBaseTableViewCell::kSepLineBottom);
    ASSERT_TRUE(cell->sepLine());
    EXPECT_EQ(cell->sepLine()->frame(), (ui::Rect{20, 79.5, 300, 0.5}));

    // 320 - 500 would be -180; the width stops at 0.
    cell->setLeftSeplineSpace(500);
    EXPECT_EQ(cell->sepLine()->frame().width(), 0)
        << "an inset past the row leaves no line, not a negative one";

    const auto none = ui::make<BWBaseTableViewCell>(ui::TableViewCellStyle::Default, "id",
                                                    BWBaseTableViewCell::kSepLineNone);
    EXPECT_EQ(none->sepLine(), nullptr);
}

}  // namespace
}  // namespace lumesca
