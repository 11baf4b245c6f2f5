// What a layer looks like in a picture, as on the phone: scroll views clip, corners round, borders follow
// them, clipping views mask their pictures to the rounded shape, and the controls draw their dots, lines,
// tracks and knobs. Compared with reference pictures in tests/data/layer_drawing (see the README there).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ReferencePicture.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewFinder.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using LayerDrawingTest = lumesca::test::UiFixture;

void expectLooksLikeLayerReference(const img::Bitmap& drawn, const std::string& name) {
    lumesca::test::expectLooksLikeReference(drawn, "layer_drawing", name);
}

// Braces refuse a narrowing int, hence the casts. They wrap instead of clamping, so 256 would
// become 0: pass 0 to 255.
img::Pixel opaque(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

const img::Pixel kWhite = opaque(255, 255, 255);
const img::Pixel kRed = opaque(255, 0, 0);
const img::Pixel kGreen = opaque(0, 255, 0);
const img::Pixel kBlue = opaque(0, 0, 255);

std::shared_ptr<ui::View> coloured(ui::Rect frame, const ui::Color& colour) {
    auto view = ui::make<ui::View>(frame);
    view->setBackgroundColor(colour);
    return view;
}

// The white ground makes a pixel that nothing covers equal to kWhite. The root starts at the
// origin, so in a picture drawn at 2.0 a pixel is twice its point: pixel (40, 30) shows point (20,
// 15).
std::shared_ptr<ui::View> whiteRoot(double width, double height) {
    return coloured({0, 0, width, height}, ui::Color::white());
}

// Neither wholly one colour nor wholly the other: a pixel the edge of a shape crosses, anti-aliased.
bool blendsBetween(const img::Pixel& pixel, const img::Pixel& inside, const img::Pixel& outside) {
    // Both ends are excluded, so a channel in which the two colours agree can never count. From
    // red to white only green and blue can tell: 128 lies between 0 and 255, but no red value lies
    // between 255 and 255.
    const auto strictlyBetween = [](int value, int a, int b) {
        return value > std::min(a, b) && value < std::max(a, b);
    };
    return strictlyBetween(pixel.r, inside.r, outside.r) || strictlyBetween(pixel.g, inside.g, outside.g) ||
           strictlyBetween(pixel.b, inside.b, outside.b);
}

TEST_F(LayerDrawingTest, AScrollViewShowsOnlyTheContentInsideItsBounds) {
    auto root = whiteRoot(80, 60);
    auto scroll = ui::make<ui::ScrollView>(ui::Rect{10, 10, 60, 40});
    // The content is 100 points tall in a view of 40, which leaves room for the offset of 30 used
    // below.
    scroll->setContentSize({60, 100});
    // A pull-down strip above the content, a block running out at the bottom and a row below the fold.
    scroll->addSubview(coloured({0, -15, 60, 15}, ui::Color::red()));
    scroll->addSubview(coloured({5, 5, 50, 60}, ui::Color::green()));
    scroll->addSubview(coloured({0, 40, 60, 20}, ui::Color::blue()));
    root->addSubview(scroll);
    EXPECT_TRUE(scroll->clipsToBounds()) << "as the phone's scroll views, tables and collection views";

    const auto atRest = ui::render(*root, 2.0);
    expectLooksLikeLayerReference(atRest, "scroll_clip");
    // Pixel 10 is point 5 of the root. The strip runs from -5 to 10 there, so without clipping
    // this pixel would be red.
    EXPECT_EQ(atRest.at(40, 10), kWhite) << "the strip above the content stays hidden";
    EXPECT_EQ(atRest.at(40, 30), kGreen);
    // Point 55 is past the scroll view's end at 50, but the green block reaches 75, so only
    // clipping keeps it white.
    EXPECT_EQ(atRest.at(40, 110), kWhite) << "nothing shows below the scroll view";

    scroll->setContentOffset({0, 30});
    const auto scrolled = ui::render(*root, 2.0);
    // Point 25 is 15 points into the scroll view, and the offset of 30 makes that content row 45.
    // Green (5 to 65) and blue (40 to 60) both cover it; blue was added later and lies on top.
    EXPECT_EQ(scrolled.at(40, 50), kBlue) << "the row below the fold scrolled in";
    EXPECT_EQ(scrolled.at(40, 10), kWhite)
        << "content scrolled past the top does not slide over what is above";

    // The offset is still 30, so point 5 now falls on content row 25, inside the green block.
    scroll->setClipsToBounds(false);
    EXPECT_EQ(ui::render(*root, 2.0).at(40, 10), kGreen) << "unclipped content runs out";
}

TEST_F(LayerDrawingTest, OnlyThePartOfAViewInsideAClippingScrollViewTakesTouches) {
    auto screen = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver{screen};
    auto scroll = ui::make<ui::ScrollView>(ui::Rect{0, 100, 375, 200});
    screen->view()->addSubview(scroll);
    std::vector<std::string> tapped;
    const auto button = [&](ui::Rect frame, const std::string& name) {
        auto made = ui::make<ui::Button>(frame);
        made->addAction(ui::ControlEvent::TouchUpInside,
                        [&tapped, name](ui::Control&) { tapped.push_back(name); });
        scroll->addSubview(made);
        return made;
    };
    // The scroll view fills 100 to 300 in the screen. This button lands at 60 to 100, the next at
    // 280 to 340 and the last at 350 to 390, so only the second overlaps it.
    const auto above = button({0, -40, 100, 40}, "above");
    const auto straddling = button({0, 180, 100, 60}, "straddling");
    const auto below = button({0, 250, 100, 40}, "below");

    const auto seen = ui::ViewFinder(driver.window()).seenViews();
    const auto isSeen = [&seen](const std::shared_ptr<ui::View>& view) {
        return std::find(seen.begin(), seen.end(), view) != seen.end();
    };
    EXPECT_FALSE(isSeen(above)) << "right above the scroll view, touching its edge";
    EXPECT_TRUE(isSeen(straddling));
    EXPECT_FALSE(isSeen(below));
    EXPECT_FALSE(driver.tap(above)) << "hidden above the content";
    EXPECT_FALSE(driver.tap(below)) << "hidden below the scroll view";
    // The button's middle is at 310, beyond the edge at 300. The tap can only succeed if the
    // driver aims at the part that shows, 280 to 300.
    EXPECT_TRUE(driver.tap(straddling)) << "its middle is hidden, its top 20 points show";
    // The single entry also proves that the two failed taps ran no action.
    EXPECT_EQ(tapped, std::vector<std::string>{"straddling"});
}

TEST_F(LayerDrawingTest, ACornerRadiusOfHalfTheSideMakesACircleThatMasksItsPicture) {
    // A picture of four quadrants, red, blue, blue, red, filling a 90-point view rounded by 45.
    auto quadrants = std::make_shared<img::Bitmap>(2, 2);
    quadrants->set(0, 0, kRed);
    quadrants->set(1, 0, kBlue);
    quadrants->set(0, 1, kBlue);
    quadrants->set(1, 1, kRed);
    const auto makeAvatar = [&quadrants](bool masks) {
        // The picture covers this green wholly, so green in a drawing of the avatar would mean the
        // picture is missing.
        auto avatar = coloured({5, 5, 90, 90}, ui::Color::green());
        avatar->setCornerRadius(45);
        avatar->setClipsToBounds(masks);
        auto picture = ui::make<ui::ImageView>(ui::Rect{0, 0, 90, 90});
        picture->setImage(ui::Image::withBitmap(quadrants));
        avatar->addSubview(picture);
        return avatar;
    };
    auto root = whiteRoot(100, 100);
    root->addSubview(makeAvatar(true));

    const auto circle = ui::render(*root, 2.0);
    expectLooksLikeLayerReference(circle, "circle_45");
    // The pixel is point (10, 10), about 56.6 points from the circle's middle at (50, 50), so it
    // is outside the radius of 45. Point (30, 20), checked next, is about 36 away and inside.
    EXPECT_EQ(circle.at(20, 20), kWhite) << "the square's corner is cut off";
    EXPECT_EQ(circle.at(60, 40), kRed) << "the picture's quadrants inside the circle";
    EXPECT_EQ(circle.at(140, 40), kBlue);
    EXPECT_EQ(circle.at(60, 160), kBlue);
    EXPECT_EQ(circle.at(140, 160), kRed);
    // Along the diagonal, the rim of the circle 45 points from the middle falls between pixels: blended.
    int blended = 0;
    // The rim crosses the diagonal near point 18.2, about pixel 36. The walk stops short of the
    // middle at pixel 100, so it stays in the red quadrant and red to white is the only blend to
    // look for.
    for (int at = 10; at < 100; ++at) {
        blended += blendsBetween(circle.at(at, at), kRed, kWhite) ? 1 : 0;
    }
    EXPECT_GE(blended, 1) << "the rim is anti-aliased";

    // Without masking the background still rounds, but the picture, a subview, stays square.
    auto unmasked = whiteRoot(100, 100);
    unmasked->addSubview(makeAvatar(false));
    // The same pixel that was white under the mask: the square picture starts at point 5 and so
    // covers point 10.
    EXPECT_EQ(ui::render(*unmasked, 2.0).at(20, 20), kRed);
    auto plain = whiteRoot(100, 100);
    auto disc = coloured({5, 5, 90, 90}, ui::Color::green());
    disc->setCornerRadius(45);
    plain->addSubview(disc);
    const auto drawnDisc = ui::render(*plain, 2.0);
    EXPECT_EQ(drawnDisc.at(20, 20), kWhite);
    EXPECT_EQ(drawnDisc.at(100, 100), kGreen);
}

TEST_F(LayerDrawingTest, ABorderFollowsTheRoundedCornersOverTheSubviews) {
    auto root = whiteRoot(70, 40);
    auto card = coloured({5, 5, 60, 30}, ui::Color::white());
    card->setCornerRadius(6);
    card->setBorderWidth(2);
    card->setBorderColor(ui::Color::red());
    // A subview filling the card: the border lies over it, as a layer's border does.
    card->addSubview(coloured({0, 0, 60, 30}, ui::Color::blue()));
    root->addSubview(card);

    const auto drawn = ui::render(*root, 2.0);
    expectLooksLikeLayerReference(drawn, "border");
    // The card starts at pixel 10 and its border of 2 points is 4 pixels thick, so pixels 10 to 13
    // of the top and left edges are red. Pixel 11 is inside that band.
    EXPECT_EQ(drawn.at(70, 11), kRed) << "the top edge, over the subview";
    EXPECT_EQ(drawn.at(11, 40), kRed) << "the left edge";
    EXPECT_EQ(drawn.at(70, 40), kBlue) << "the subview inside the border";
    // The middle of this pixel is at point 5.75, and the corner's arc is centred on point 11. That
    // is about 7.4 points away, outside the radius of 6, where only the unclipped subview can
    // paint.
    EXPECT_EQ(drawn.at(11, 11), kBlue) << "the unclipped subview's corner shows outside the rounded border";
    // Here the distance is about 5.3 points, between the border's inner radius of 4 and its outer
    // radius of 6.
    EXPECT_EQ(drawn.at(14, 14), kRed) << "the border turns inside the square's corner";

    card->setClipsToBounds(true);
    EXPECT_EQ(ui::render(*root, 2.0).at(11, 11), kWhite) << "masked: the corner is cut off the subview too";
}

TEST_F(LayerDrawingTest, APageControlDrawsItsDotsCentredWithTheCurrentOneInItsColour) {
    auto root = whiteRoot(120, 20);
    auto dots = ui::make<ui::PageControl>(ui::Rect{0, 0, 120, 20});
    dots->setNumberOfPages(5);
    dots->setCurrentPage(2);
    dots->setPageIndicatorTintColor(ui::Color::rgb(200, 200, 200));
    dots->setCurrentPageIndicatorTintColor(ui::Color::black());
    root->addSubview(dots);

    const auto drawn = ui::render(*root, 2.0);
    expectLooksLikeLayerReference(drawn, "page_control");
    // Five 7-point dots 16 points apart, centred: their middles at 28, 44, 60, 76 and 92 points.
    for (int page = 0; page < 5; ++page) {
        // The factor 2 turns points into pixels: page 2 has its middle at point 60, pixel 120.
        const int middle = (28 + 16 * page) * 2;
        EXPECT_EQ(drawn.at(middle, 20), page == 2 ? opaque(0, 0, 0) : opaque(200, 200, 200)) << page;
        // 16 pixels are 8 points, half the distance to the next dot and well past a dot's radius
        // of 3.5. After the last dot it is simply the empty ground.
        EXPECT_EQ(drawn.at(middle + 16, 20), kWhite) << "a gap after dot " << page;
    }
    EXPECT_EQ(drawn.at(2 * 20, 20), kWhite) << "nothing before the first dot";

    dots->setNumberOfPages(0);
    // Pixel 120 was the middle of the current dot, so it would be black if that dot were still
    // drawn.
    EXPECT_EQ(ui::render(*root, 2.0).at(120, 20), kWhite) << "no pages, no dots";
}

// Three rows and then one give the cases that matter for separators: rows with a neighbour below,
// a section's last row and a section's only row. cellForRow() makes a new cell on each call and
// sets nothing on it, so whatever is drawn comes from the table and the plain cell.
class SeparatedRows : public ui::TableViewDataSource {
  public:
    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRows(ui::TableView&, int section) override { return section == 0 ? 3 : 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
        return ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ROW");
    }
};

TEST_F(LayerDrawingTest, ATableDrawsAHairlineBetweenTheRowsOfASectionAsThePhoneDoes) {
    const auto rows = std::make_shared<SeparatedRows>();
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 100, 200});
    // Without headers and footers the four rows follow one another from the top, so at 2.0 they
    // end at pixels 87, 175, 263 and 351. The probes below depend on that.
    table->setSectionHeaderHeight(0);
    table->setSectionFooterHeight(0);
    table->setDataSource(rows);
    table->layoutIfNeeded();
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::SingleLine);

    const auto drawn = ui::render(*table, 2.0);
    expectLooksLikeLayerReference(drawn, "separators");
    const img::Pixel line = opaque(200, 199, 204);
    // Rows of 44 points: the lines are the last pixel of rows 0 and 1, 15 points in from the left.
    for (const int y : {87, 175}) {
        EXPECT_EQ(drawn.at(40, y), line) << y;
        EXPECT_EQ(drawn.at(199, y), line) << y;
        // An inset of 15 points starts the line at pixel 30, so 29 is the last pixel without it.
        EXPECT_EQ(drawn.at(29, y), kWhite) << "the inset at " << y;
        EXPECT_EQ(drawn.at(40, y - 1), kWhite) << "one pixel thick at " << y;
    }
    EXPECT_EQ(drawn.at(40, 263), kWhite) << "none under the last row of a section";
    EXPECT_EQ(drawn.at(40, 351), kWhite) << "none under a section's only row";

    table->setSeparatorInset({0, 0, 0, 0});
    table->setSeparatorColor(ui::Color::red());
    // Pixel 0 was inside the inset before; with the inset at zero the line reaches the table's
    // left edge.
    EXPECT_EQ(ui::render(*table, 2.0).at(0, 87), kRed);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(ui::render(*table, 2.0).at(40, 87), kWhite);
}

TEST_F(LayerDrawingTest, SwitchesSlidersProgressBarsSpinnersAndRoundedFieldsDrawThemselves) {
    auto root = whiteRoot(200, 100);
    // The frame gives a place but no size. The probes below therefore rely on the switch's own
    // size, as those of the spinner do.
    auto on = ui::make<ui::Switch>(ui::Rect{10, 10, 0, 0});
    on->setOn(true);
    auto off = ui::make<ui::Switch>(ui::Rect{70, 10, 0, 0});
    auto slider = ui::make<ui::Slider>(ui::Rect{10, 50, 120, 30});
    slider->setValue(0.25);
    auto progress = ui::make<ui::ProgressView>(ui::Rect{140, 15, 50, 2});
    progress->setProgress(0.5);
    auto spinner = ui::make<ui::ActivityIndicatorView>(ui::Rect{140, 30, 0, 0});
    spinner->startAnimating();
    auto field = ui::make<ui::TextField>(ui::Rect{140, 60, 50, 30});
    field->setBorderStyle(ui::TextFieldBorderStyle::RoundedRect);
    for (const auto& control :
         std::vector<std::shared_ptr<ui::View>>{on, off, slider, progress, spinner, field}) {
        root->addSubview(control);
    }

    const auto drawn = ui::render(*root, 2.0);
    expectLooksLikeLayerReference(drawn, "controls");
    // The probes are written as 2 times a point, so they can be checked against the frames above.
    EXPECT_EQ(drawn.at(2 * 14, 2 * 25), opaque(76, 217, 100)) << "an on switch is filled with its tint";
    EXPECT_EQ(drawn.at(2 * 48, 2 * 25), kWhite) << "its knob sits at the right";
    EXPECT_EQ(drawn.at(2 * 10, 2 * 10), kWhite) << "its track is rounded";
    EXPECT_EQ(drawn.at(2 * 70, 2 * 25), opaque(229, 229, 229)) << "an off switch is white in a grey rim";
    EXPECT_EQ(drawn.at(2 * 76, 2 * 25), kWhite) << "with its knob at the left";
    // The slider's thumb at a quarter of the way that its middle travels (14 to 116 points).
    EXPECT_EQ(drawn.at(2 * (10 + 14), 2 * 65), opaque(0, 122, 255)) << "the filled track left of the thumb";
    EXPECT_EQ(drawn.at(2 * (10 + 14 + 25), 2 * 65), kWhite) << "the thumb";
    EXPECT_EQ(drawn.at(2 * 120, 2 * 65), opaque(183, 183, 183)) << "the empty track right of it";
    // The bar runs from 140 to 190 and half of it ends at 165: point 150 is in the filled part and
    // 180 in the rest.
    EXPECT_EQ(drawn.at(2 * 150, 2 * 16), opaque(0, 122, 255)) << "half the bar filled";
    EXPECT_EQ(drawn.at(2 * 180, 2 * 16), opaque(217, 217, 217));
    // The two probes lie 7 points above and below (150, 40), one on the top spoke and one on the
    // spoke opposite.
    const auto top = drawn.at(2 * 150, 2 * 33);
    const auto bottom = drawn.at(2 * 150, 2 * 47);
    EXPECT_LT(top.r, bottom.r) << "the spinner's top spoke is darker than the ones fading behind it";
    EXPECT_LT(bottom.r, 255) << "every spoke shows";
    EXPECT_EQ(drawn.at(2 * 140, 2 * 75), opaque(204, 204, 204)) << "the rounded field's thin grey rim";
    EXPECT_EQ(drawn.at(2 * 140, 2 * 60), kWhite) << "rounded off at the corner";

    spinner->stopAnimating();
    // This is the pixel of the top spoke again; white shows that no spoke is drawn, not merely
    // that the turning stopped.
    EXPECT_EQ(ui::render(*root, 2.0).at(2 * 150, 2 * 33), kWhite) << "a stopped spinner hides";
}

TEST_F(LayerDrawingTest, TheWaitingBoxShowsItsSpinnerInGradedGreys) {
    auto root = whiteRoot(120, 120);
    const auto hud = ui::ProgressHUD::showAddedTo(root, false);
    root->layoutIfNeeded();
    const auto drawn = ui::render(*root, 2.0);
    expectLooksLikeLayerReference(drawn, "waiting_box");

    // The box is 77 points square in the middle, its 37-point spinner 20 points under its top.
    const ui::Rect box = hud->boxFrame();
    // With the box centred in 120 points, its top is at 21.5 and the spinner's middle comes to
    // 21.5 + 20 + 18.5 = 60.
    const ui::Point middle{box.midX(), box.minY() + 20 + 37.0 / 2};
    const auto at = [&drawn](ui::Point point) {
        return drawn.at(static_cast<int>(2 * point.x), static_cast<int>(2 * point.y));
    };
    // Degrees run clockwise from the top, and y grows downwards, hence the minus before the
    // cosine. The probe sits 12.95 points from the middle: -90 degrees gives about (47, 60), on
    // the left.
    const auto spoke = [&](double degreesFromTop) {
        const double angle = degreesFromTop * 3.14159265358979 / 180;
        return at({middle.x + std::sin(angle) * 37 * 0.35, middle.y - std::cos(angle) * 37 * 0.35});
    };
    // Six points in from the left edge is clear of the spinner, which starts 20 points in, so this
    // is the box's bare colour.
    const auto boxGrey = at({box.minX() + 6, box.midY()});
    EXPECT_LT(boxGrey.r, 70) << "the dark box";
    EXPECT_EQ(at(middle), boxGrey) << "nothing in the spinner's middle";
    // The spokes, going round against the turn from the top, fade from white to a grey above the box's.
    std::vector<int> greys;
    for (const double degrees : {0.0, -90.0, -180.0, -270.0}) {
        greys.push_back(spoke(degrees).r);
    }
    EXPECT_GT(greys[0], 240) << "the leading spoke is white";
    // Read backwards the greys must not fall, so from the top spoke on they must not rise. Equal
    // neighbours would pass too, which is why the first and last are also compared with a margin
    // below.
    EXPECT_TRUE(std::is_sorted(greys.rbegin(), greys.rend()))
        << greys[0] << " " << greys[1] << " " << greys[2] << " " << greys[3];
    EXPECT_GT(greys[3], boxGrey.r + 40) << "the faintest spoke still shows";
    EXPECT_LT(greys[3], greys[0] - 60) << "and is a grey, not white";

    hud->setMode(ui::HUDMode::Text);
    root->layoutIfNeeded();
    // Read again after the layout, because the box's frame may differ in the new mode.
    const ui::Rect empty = hud->boxFrame();
    const auto plain = ui::render(*root, 2.0);
    // Compares a pixel near the top with one near the left edge. Both must show the same bare box.
    EXPECT_EQ(plain.at(static_cast<int>(2 * empty.midX()), static_cast<int>(2 * (empty.minY() + 12))),
              plain.at(static_cast<int>(2 * empty.minX() + 12), static_cast<int>(2 * empty.midY())))
        << "a box for words alone has no spinner";
}

}  // namespace
