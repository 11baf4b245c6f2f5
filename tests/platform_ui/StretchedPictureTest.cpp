// Pictures drawn larger than themselves, as a phone draws them: a picture with cap insets keeps its corners
// and the thickness of its edges and stretches only what lies between the caps; one without stretches
// whole. Compared with a reference picture in tests/data/stretched_pictures (see the README there).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "ReferencePicture.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Artwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "support/UiFixture.h"

namespace {

using StretchedPictureTest = lumesca::test::UiFixture;

const img::Pixel kStretchRed{255, 0, 0, 255};
const img::Pixel kStretchBlue{0, 0, 255, 255};
const img::Pixel kStretchGreen{0, 255, 0, 255};
const img::Pixel kStretchWhite{255, 255, 255, 255};

// 12 × 12 points at 1x: red corners and blue edges 4 points thick around a green middle.
ui::ImagePtr framedPicture() {
    auto bitmap = std::make_shared<img::Bitmap>(12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool rimAcross = x < 4 || x >= 8;
            const bool rimDown = y < 4 || y >= 8;
            bitmap->set(x, y,
                        rimAcross && rimDown   ? kStretchRed
                        : rimAcross || rimDown ? kStretchBlue
                                               : kStretchGreen);
        }
    }
    return ui::Image::withBitmap(bitmap);
}

std::shared_ptr<ui::View> stretchWhiteRoot(double width, double height) {
    auto root = ui::make<ui::View>(ui::Rect{0, 0, width, height});
    root->setBackgroundColor(ui::Color::white());
    return root;
}

std::shared_ptr<ui::View> shownInImageView(ui::ImagePtr picture, ui::Rect frame) {
    auto view = ui::make<ui::ImageView>(frame);
    view->setImage(std::move(picture));
    return view;
}

std::shared_ptr<ui::View> shownBehindButton(ui::ImagePtr picture, ui::Rect frame) {
    auto button = ui::make<ui::Button>(frame);
    button->setBackgroundImage(std::move(picture));
    return button;
}

using StretchPoints = std::initializer_list<std::pair<double, double>>;

// The colour at a point of a drawing made at 2x.
img::Pixel stretchColourAt(const img::Bitmap& drawn, double x, double y) {
    return drawn.at(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

TEST_F(StretchedPictureTest, CornersAndEdgesKeepTheirSizeWhereTheCodeGivesCaps) {
    using Show = std::function<std::shared_ptr<ui::View>(ui::ImagePtr, ui::Rect)>;
    struct Case {
        const char* what;
        ui::ImagePtr picture;
        Show show;
    };
    const Case cases[] = {
        {"an image view, caps on every side", framedPicture()->resizable({4, 4, 4, 4}), shownInImageView},
        {"a button's background, caps on every side", framedPicture()->resizable({4, 4, 4, 4}),
         shownBehindButton},
        // The older form keeps one point to stretch: 4 points at the left and top, 7 at the right and bottom.
        {"an image view, left and top caps", framedPicture()->stretchable(4, 4), shownInImageView},
    };
    // Points of a 60 × 40 drawing: just inside each corner's 4 points, just past them along the edges, and
    // the middle's ends and centre.
    const StretchPoints kCorners{{0.5, 0.5},  {3.5, 3.5},  {56.5, 0.5},  {59.5, 3.5},
                                 {0.5, 39.5}, {3.5, 36.5}, {56.5, 36.5}, {59.5, 39.5}};
    const StretchPoints kEdges{{4.5, 0.5}, {30.0, 3.5}, {55.5, 39.5}, {0.5, 4.5}, {59.5, 20.0}, {3.5, 35.5}};
    const StretchPoints kMiddle{{4.5, 4.5}, {30.0, 20.0}, {55.5, 35.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = stretchWhiteRoot(60, 40);
        root->addSubview(c.show(c.picture, {0, 0, 60, 40}));
        const img::Bitmap drawn = ui::render(*root, 2.0);
        for (const auto& [x, y] : kCorners) {
            EXPECT_EQ(stretchColourAt(drawn, x, y), kStretchRed) << "corner at " << x << "," << y;
        }
        for (const auto& [x, y] : kEdges) {
            EXPECT_EQ(stretchColourAt(drawn, x, y), kStretchBlue) << "edge at " << x << "," << y;
        }
        for (const auto& [x, y] : kMiddle) {
            EXPECT_EQ(stretchColourAt(drawn, x, y), kStretchGreen) << "middle at " << x << "," << y;
        }
    }
}

TEST_F(StretchedPictureTest, CapsLongerThanTheDrawingShrinkTogetherAndNoCapsStretchTheWhole) {
    auto root = stretchWhiteRoot(40, 10);
    root->addSubview(shownInImageView(framedPicture()->resizable({4, 4, 4, 4}), {0, 0, 6, 6}));
    root->addSubview(shownInImageView(framedPicture(), {10, 0, 30, 6}));
    const img::Bitmap drawn = ui::render(*root, 2.0);
    // 6 points of 8 points of caps: each corner is 3 points, with nothing between them.
    for (const auto& [x, y] : StretchPoints{{0.5, 0.5}, {2.5, 2.5}, {3.5, 2.5}, {2.5, 3.5}, {5.5, 5.5}}) {
        EXPECT_EQ(stretchColourAt(drawn, x, y), kStretchRed) << x << "," << y;
    }
    // Without caps the corners grow with the drawing: 10 points wide of 30.
    EXPECT_EQ(stretchColourAt(drawn, 10 + 9.5, 0.5), kStretchRed);
    EXPECT_EQ(stretchColourAt(drawn, 10 + 10.5, 0.5), kStretchBlue);
}

TEST_F(StretchedPictureTest, TheAppsButtonsAndBubblesKeepTheirRoundedCornersWhenStretched) {
    // The artwork's own caps come with the named picture, and a picture the code makes stretchable
    // keeps the caps the code gives.
    const auto green = ui::Image::named("loginGreenBtn");
    ASSERT_TRUE(green->hasBitmap());
    EXPECT_EQ(green->capInsets(), ui::findArtwork("loginGreenBtn")->caps);
    EXPECT_EQ(ui::Image::named("chat_out_bg")->stretchable(13, 26)->capInsets().left, 13);

    auto root = stretchWhiteRoot(240, 150);
    root->addSubview(shownBehindButton(green, {10, 10, 220, 44}));
    root->addSubview(shownBehindButton(ui::Image::named("Voice_BackgroundView_Short"), {10, 64, 100, 30}));
    root->addSubview(
        shownInImageView(ui::Image::named("chat_out_bg")->stretchable(13, 26), {120, 64, 110, 76}));
    root->addSubview(
        shownInImageView(ui::Image::named("chat_in_bg")->stretchable(17, 26), {10, 104, 100, 40}));
    const img::Bitmap drawn = ui::render(*root, 2.0);
    lumesca::test::expectLooksLikeReference(drawn, "stretched_pictures", "buttons_and_bubbles");

    // The green button's corner stays 5 points round: white just inside its corner, green 3 points
    // along its top edge (stretched whole, the corner would be 27 points long and this pixel white).
    EXPECT_EQ(stretchColourAt(drawn, 10.5, 10.5), kStretchWhite);
    EXPECT_EQ(stretchColourAt(drawn, 10 + 8.5, 10.5).g, 0xC3);
}

// A photo's placeholder shown in a frame of another shape (the home tab's 375 × 100 promotion band, a news
// picture's 86 × 68) keeps its own proportions, centred on a band of its ground, instead of being squashed
// into a glyph a person takes for a broken picture.
TEST_F(StretchedPictureTest, APlaceholderKeepsItsProportionsCentredOnAPlainBand) {
    auto root = stretchWhiteRoot(200, 130);
    root->addSubview(shownInImageView(ui::Image::named("pic.png"), {0, 0, 200, 50}));
    root->addSubview(shownInImageView(ui::Image::named("app_one.jpg"), {0, 60, 43, 68}));
    const img::Bitmap drawn = ui::render(*root, 2.0);
    lumesca::test::expectLooksLikeReference(drawn, "stretched_pictures", "placeholders");

    // The wide band: its ends are the plain ground, and its middle is the placeholder at 50 × 50, the same
    // picture as drawn in a square of that size.
    const img::Pixel ground = stretchColourAt(drawn, 2, 25);
    EXPECT_EQ(stretchColourAt(drawn, 198, 25), ground);
    EXPECT_EQ(stretchColourAt(drawn, 60, 2), ground);
    auto square = stretchWhiteRoot(50, 50);
    square->addSubview(shownInImageView(ui::Image::named("pic.png"), {0, 0, 50, 50}));
    const img::Bitmap alone = ui::render(*square, 2.0);
    int differing = 0;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            differing += drawn.at(150 + x, y) == alone.at(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << "the placeholder is not drawn at its own proportions";
}


// A button whose background is a placeholder (a child's head before its picture arrives) shows it as an
// image view does.
TEST_F(StretchedPictureTest, AsAButtonsBackgroundAPlaceholderKeepsItsProportionsToo) {
    auto inImageView = stretchWhiteRoot(200, 50);
    inImageView->addSubview(shownInImageView(ui::Image::named("pic.png"), {0, 0, 200, 50}));
    auto inButton = stretchWhiteRoot(200, 50);
    auto button = ui::make<ui::Button>(ui::Rect{0, 0, 200, 50});
    button->setBackgroundImage(ui::Image::named("pic.png"));
    inButton->addSubview(button);
    const img::Bitmap expected = ui::render(*inImageView, 2.0);
    const img::Bitmap drawn = ui::render(*inButton, 2.0);
    ASSERT_EQ(drawn.width(), expected.width());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            differing += drawn.at(x, y) == expected.at(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << "the button stretches its placeholder";
}

}  // namespace
