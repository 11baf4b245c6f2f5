// A pattern colour made from a picture, as a phone paints one: the picture repeated at its own size from the
// view's top-left corner, never stretched. Compared with a reference picture in tests/data/pattern_colours
// (see the README there).
#include <gtest/gtest.h>

#include <memory>

#include "ReferencePicture.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "support/UiFixture.h"

namespace {

using PatternColourTest = lumesca::test::UiFixture;

const img::Pixel kPatternRed{255, 0, 0, 255};
const img::Pixel kPatternBlue{0, 0, 255, 255};
const img::Pixel kPatternWhite{255, 255, 255, 255};

// 6 × 4 points at 1x: a red block 2 points wide at the left, blue to the right of it.
ui::ImagePtr patternTile() {
    auto bitmap = std::make_shared<img::Bitmap>(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            bitmap->set(x, y, x < 2 ? kPatternRed : kPatternBlue);
        }
    }
    return ui::Image::withBitmap(bitmap);
}

img::Pixel patternColourAt(const img::Bitmap& drawn, double x, double y) {
    return drawn.at(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

TEST_F(PatternColourTest, APatternRepeatsThePictureAtItsOwnSizeFromTheViewsCorner) {
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 40, 20});
    root->setBackgroundColor(ui::Color::white());
    auto panel = ui::make<ui::View>(ui::Rect{5, 3, 20, 10});
    panel->setBackgroundPattern(patternTile());
    root->addSubview(panel);
    const img::Bitmap drawn = ui::render(*root, 2.0);
    lumesca::test::expectLooksLikeReference(drawn, "pattern_colours", "tiled_panel");

    // Red at the start of every 6 points of the panel, blue between; cut at the panel's right edge (20 is
    // three whole tiles and 2 points of the fourth: red), and nothing outside the panel.
    for (const double x : {0.5, 6.5, 12.5, 18.5, 19.5}) {
        EXPECT_EQ(patternColourAt(drawn, 5 + x, 3 + 1), kPatternRed) << x;
        EXPECT_EQ(patternColourAt(drawn, 5 + x, 3 + 9.5), kPatternRed) << x;
    }
    for (const double x : {2.5, 5.5, 8.5, 17.5}) {
        EXPECT_EQ(patternColourAt(drawn, 5 + x, 3 + 5), kPatternBlue) << x;
    }
    EXPECT_EQ(patternColourAt(drawn, 25.5, 5), kPatternWhite);
    EXPECT_EQ(patternColourAt(drawn, 10, 13.5), kPatternWhite);
}

TEST_F(PatternColourTest, AColourAndAPatternTakeEachOthersPlace) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 12, 4});
    view->setBackgroundColor(ui::Color::white());
    view->setBackgroundPattern(patternTile());
    EXPECT_FALSE(view->backgroundColor());
    EXPECT_EQ(patternColourAt(ui::render(*view, 2.0), 7, 1), kPatternRed);

    view->setBackgroundColor(ui::Color::white());
    EXPECT_FALSE(view->backgroundPattern());
    EXPECT_EQ(patternColourAt(ui::render(*view, 2.0), 7, 1), kPatternWhite);
}

}  // namespace
