/*
 * Exercises the image helpers that fit, fill, stretch, crop, turn, round and load pictures, run
 * under the UI fixture. Each test draws a small picture of known colours, passes it through a
 * helper and reads back the size and a few telling pixels. The banded picture is red, green and
 * blue, with green over the middle half, so a sampled colour tells which part of the source landed
 * there. Samples sit away from blended edges where the result is scaled.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPictures.h"
#include "foundation/ImageCSExtensions.h"
#include "foundation/ImageSTExt.h"
#include "foundation/ImageScale.h"
#include "platform/img/PngCodec.h"
#include "platform/img/Transforms.h"
#include "platform/os/Files.h"
#include "platform/ui/ImageCatalog.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

using test::pictures::bands;
using test::pictures::imageOf;
using test::pictures::kBlue;
using test::pictures::kClear;
using test::pictures::kGreen;
using test::pictures::kRed;
using test::pictures::pixelAt;
using test::pictures::solid;

using ImageUtilitiesTest = test::UiFixture;

TEST_F(ImageUtilitiesTest, FittedSizesKeepTheAspectRatio) {
    const auto wide = imageOf(solid(100, 50, kRed));
    const auto tall = imageOf(solid(50, 100, kRed));
    struct Case {
        const char* what;
        ui::Size size;
        ui::Size expected;
    };
    // The limit only shrinks: 100 x 50 stays as it is in 200 x 200. In 40 x 40 the tighter factor
    // is 40 / 100 = 0.4, giving 40 x 20.
    const std::vector<Case> constrained = {
        {"fits", {200, 200}, {100, 50}},
        {"too wide and high", {40, 40}, {40, 20}},
        {"only too wide", {50, 200}, {50, 25}},
    };
    for (const auto& each : constrained) {
        EXPECT_EQ(ImageSTExt::imageConstrainedToSize(*wide, each.size), each.expected) << each.what;
    }
    EXPECT_EQ(ImageSTExt::imageConstrainedToSize(*tall, {40, 40}), (ui::Size{20, 40}));
    // Unlike the constrained size, this one also enlarges: min(200 / 100, 200 / 50) = 2 gives 200
    // x 100.
    EXPECT_EQ(ImageSTExt::resizeToSize(*wide, {200, 200}), (ui::Size{200, 100}));
    EXPECT_EQ(ImageSTExt::resizeToSize(*wide, {50, 50}), (ui::Size{50, 25}));
    // The height decides here: min(300 / 50, 100 / 100) = 1, so the size does not change.
    EXPECT_EQ(ImageSTExt::resizeToSize(*tall, {300, 100}), (ui::Size{50, 100}));
}

TEST_F(ImageUtilitiesTest, CoverAndCutKeepsTheMiddleOfAnUprightPicture) {
    // Wide: 50 points cut from each side; the middle half (green) fills the square.
    const auto wide = ImageCSExtensions::imageWithImage_scaledToSizeWithSameAspectRatio(
        imageOf(bands(200, 100)), {100, 100});
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->size(), (ui::Size{100, 100}));
    // The factor is max(100 / 200, 100 / 100) = 1, so columns 0, 50 and 99 come from source
    // columns 50, 100 and 149, all inside the green half.
    for (const int x : {0, 50, 99}) {
        EXPECT_EQ(pixelAt(wide, x, 50), kGreen) << x;
    }
    // Tall: cut from top and bottom.
    const auto tall = ImageCSExtensions::imageWithImage_scaledToSizeWithSameAspectRatio(
        imageOf(bands(100, 200, false)), {100, 100});
    ASSERT_NE(tall, nullptr);
    for (const int y : {0, 50, 99}) {
        EXPECT_EQ(pixelAt(tall, 50, y), kGreen) << y;
    }
    // Scaled up to cover: a 20 x 10 picture on 40 x 40 is drawn 80 x 40.
    const auto small =
        ImageCSExtensions::imageWithImage_scaledToSizeWithSameAspectRatio(imageOf(bands(20, 10)), {40, 40});
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->size(), (ui::Size{40, 40}));
    // The drawing starts 20 points left of the surface, so column 2 shows source column 22 / 4 = 5
    // and column 37 shows 57 / 4 = 14, the first and last green columns.
    EXPECT_EQ(pixelAt(small, 2, 20), kGreen);
    EXPECT_EQ(pixelAt(small, 37, 20), kGreen);
}

TEST_F(ImageUtilitiesTest, CoverAndCutTurnsASidewaysPhotoUprightBeforeCutting) {
    // A landscape picture stored on its side, as a camera held sideways stores it.
    const img::Bitmap upright = bands(200, 100);
    // Covers quarter turns both ways, a half turn and a mirrored case, since each maps stored
    // pixels to the upright picture differently.
    for (const auto orientation : {img::Orientation::Right, img::Orientation::Left, img::Orientation::Down,
                                   img::Orientation::LeftMirrored}) {
        // The pixels are stored with the inverse turn, so that applying the tag restores the
        // bands. Left and Right undo each other; the other two undo themselves.
        const img::Orientation undo = orientation == img::Orientation::Right  ? img::Orientation::Left
                                      : orientation == img::Orientation::Left ? img::Orientation::Right
                                                                              : orientation;
        const auto stored = imageOf(img::upright(upright, undo), orientation);
        // The size is that of the upright picture, even where the stored pixels are 100 x 200.
        ASSERT_EQ(stored->size(), (ui::Size{200, 100}));

        // The target has the same 2:1 shape, so nothing is cut and all three bands survive at half
        // size: red to column 24, green to 74, then blue. A wrong turn would swap or stack them.
        const auto cut = ImageCSExtensions::imageWithImage_scaledToSizeWithSameAspectRatio(stored, {100, 50});
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->size(), (ui::Size{100, 50}));
        EXPECT_EQ(cut->orientation(), img::Orientation::Up);
        EXPECT_EQ(pixelAt(cut, 10, 25), kRed) << static_cast<int>(orientation);
        EXPECT_EQ(pixelAt(cut, 50, 25), kGreen) << static_cast<int>(orientation);
        EXPECT_EQ(pixelAt(cut, 90, 25), kBlue) << static_cast<int>(orientation);
    }
}

TEST_F(ImageUtilitiesTest, ScalingFitsFillsOrStretchesAsEachOperationSays) {
    const auto picture = imageOf(bands(200, 100));

    // The factor min(100 / 200, 100 / 100) = 0.5 draws the picture 100 x 50, leaving 25 clear rows
    // above and 25 below.
    const auto fitted = ImageCSExtensions::imageByScalingProportionallyToSize(picture, {100, 100});
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->size(), (ui::Size{100, 100}));
    EXPECT_EQ(pixelAt(fitted, 50, 10), kClear);  // the leftover is split above and below
    EXPECT_EQ(pixelAt(fitted, 50, 50), kGreen);
    EXPECT_EQ(pixelAt(fitted, 5, 50), kRed);
    EXPECT_EQ(pixelAt(fitted, 50, 90), kClear);

    // The larger factor, 1, covers the square. Only the middle 100 columns show, so even the
    // corners are green.
    const auto filled = ImageCSExtensions::imageByScalingProportionallyToMinimumSize(picture, {100, 100});
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(pixelAt(filled, 0, 0), kGreen);
    EXPECT_EQ(pixelAt(filled, 99, 99), kGreen);

    const auto scaledToFit = ImageScale::scaleToSize(picture, {100, 100});
    ASSERT_NE(scaledToFit, nullptr);
    // Same fit with 25 clear rows: row 20 lies just outside the picture and row 30 just inside.
    EXPECT_EQ(pixelAt(scaledToFit, 50, 20), kClear);
    EXPECT_EQ(pixelAt(scaledToFit, 50, 30), kGreen);

    // The sides scale separately, 0.2 across and 4 down, so the shape is not kept.
    const auto stretched = ImageCSExtensions::imageByScalingToSize23(picture, {40, 400});
    ASSERT_NE(stretched, nullptr);
    EXPECT_EQ(stretched->size(), (ui::Size{40, 400}));
    EXPECT_EQ(ImageSTExt::reSizeImageToSize(picture, {40, 400})->size(), (ui::Size{40, 400}));

    EXPECT_EQ(ImageCSExtensions::imageByScalingToSize(picture, {300, 300}), picture);  // fits: itself
    // Shrinks by the tighter factor and returns just the picture, with no clear margin: 0.5 gives
    // 100 x 50. For 400 x 20 the height decides, 20 / 100 = 0.2, giving 40 x 20.
    EXPECT_EQ(ImageCSExtensions::imageByScalingToSize(picture, {100, 100})->size(), (ui::Size{100, 50}));
    EXPECT_EQ(ImageCSExtensions::imageByScalingToSize(picture, {400, 20})->size(), (ui::Size{40, 20}));
}

TEST_F(ImageUtilitiesTest, APictureBlownUpFarBeyondTheSurfaceShowsTheRightPart) {
    // Two pixels, each drawn 8000 x 8000: only the 10 rows around their border show.
    img::Bitmap twoPixels(1, 2);
    twoPixels.set(0, 0, kRed);
    twoPixels.set(0, 1, kBlue);
    // The factor is max(8000 / 1, 10 / 2) = 8000, so the drawing is 16000 high and starts (16000 -
    // 10) / 2 = 7995 rows above the strip. The colour border at 8000 therefore falls on row 5,
    // between the two samples.
    const auto strip =
        ImageCSExtensions::imageByScalingProportionallyToMinimumSize(imageOf(twoPixels), {8000, 10});
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->size(), (ui::Size{8000, 10}));
    EXPECT_EQ(pixelAt(strip, 4000, 2), kRed);
    EXPECT_EQ(pixelAt(strip, 4000, 7), kBlue);
}

TEST_F(ImageUtilitiesTest, ResizeImagePutsTheWholePictureInASquare) {
    const auto picture = imageOf(solid(300, 150, kRed));
    // Only the width is used: a height of 7 still gives a 100 x 100 square. The picture becomes
    // 100 x 50, in rows 25 to 74.
    const auto square = ImageCSExtensions::resizeImage(picture, {100, 7});
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->size(), (ui::Size{100, 100}));
    EXPECT_EQ(pixelAt(square, 50, 20), kClear);
    EXPECT_EQ(pixelAt(square, 50, 30), kRed);
    EXPECT_EQ(pixelAt(square, 50, 70), kRed);
    EXPECT_EQ(pixelAt(square, 50, 80), kClear);

    // A width equal to the picture's own returns the same object, whatever the height.
    EXPECT_EQ(ImageCSExtensions::resizeImage(picture, {300, 0}), picture);
    const auto unnamed = ui::Image::named("not_shipped");
    EXPECT_EQ(ImageCSExtensions::resizeImage(unnamed, {10, 10}), unnamed);  // no area: itself
}

TEST_F(ImageUtilitiesTest, CropsAddressTheStoredPixels) {
    const auto picture = imageOf(bands(200, 100));
    // The rectangle is x, y, width, height. Column 50 is the first green one, so an offset that
    // was too small would show red.
    const auto middle = ImageScale::getSubImage(picture, {50, 10, 100, 20});
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->size(), (ui::Size{100, 20}));
    EXPECT_EQ(pixelAt(middle, 0, 0), kGreen);

    // The rectangle is clipped to the picture: from 180 to 200 across and 90 to 100 down remains
    // 20 x 10.
    const auto overhanging = ImageCSExtensions::imageAtRect(picture, {180, 90, 100, 100});
    ASSERT_NE(overhanging, nullptr);
    EXPECT_EQ(overhanging->size(), (ui::Size{20, 10}));
    EXPECT_EQ(pixelAt(overhanging, 0, 0), kBlue);

    // A rectangle that misses the picture entirely gives null, beyond the right edge as well as
    // before the origin.
    EXPECT_EQ(ImageCSExtensions::imageAtRect(picture, {300, 0, 10, 10}), nullptr);
    EXPECT_EQ(ImageScale::getSubImage(picture, {-20, -20, 10, 10}), nullptr);

    // Despite its name this crops from the top left. Scaling the bands to 30 columns would put
    // blue in column 29; the crop still shows red there.
    const auto corner = ImageSTExt::imageResize(picture, {30, 5});
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->size(), (ui::Size{30, 5}));
    EXPECT_EQ(pixelAt(corner, 29, 4), kRed);
}

TEST_F(ImageUtilitiesTest, SolidAndRoundedImages) {
    const auto plain = ImageSTExt::imageWithCGSize_color({20, 10}, ui::Color(1, 0, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->size(), (ui::Size{20, 10}));
    EXPECT_EQ(pixelAt(plain, 19, 9), kRed);
    EXPECT_EQ(ImageCSExtensions::imageWithColor_size(ui::Color(0, 0, 1), {3, 3})->bitmap()->at(1, 1), kBlue);
    // A side of zero leaves nothing to draw, so the result is null.
    EXPECT_EQ(ImageSTExt::imageWithCGSize_color({0, 10}, ui::Color(1, 0, 0)), nullptr);

    const auto rounded = ImageSTExt::imageWithCGSize_color_radius({20, 20}, ui::Color(1, 0, 0), 5.9);
    ASSERT_NE(rounded, nullptr);
    // With a radius near 6 the outermost corner pixels lie beyond the arc, while the middle of an
    // edge stays filled.
    EXPECT_EQ(pixelAt(rounded, 0, 0), kClear);
    EXPECT_EQ(pixelAt(rounded, 19, 19), kClear);
    EXPECT_EQ(pixelAt(rounded, 10, 0), kRed);
    EXPECT_EQ(pixelAt(rounded, 10, 10), kRed);

    // A radius of 0 keeps the corners, and the 4 x 4 source is stretched to 12 x 8 without keeping
    // its shape.
    const auto square =
        ImageSTExt::createRoundedRectImage_size_radius(imageOf(solid(4, 4, kGreen)), {12, 8}, 0);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->size(), (ui::Size{12, 8}));
    EXPECT_EQ(pixelAt(square, 0, 0), kGreen);
}

TEST_F(ImageUtilitiesTest, TurningClockwiseGrowsTheSurfaceToTheBoundingBox) {
    // A plain colour would look the same after any turn; the red corner block shows the direction.
    img::Bitmap marked = solid(200, 100, kGreen);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            marked.set(x, y, kRed);  // top-left corner
        }
    }
    const auto picture = imageOf(std::move(marked));

    // A quarter turn sends (x, y) to (99 - y, x), so the pixel read at (95, 5) comes from (5, 4).
    const auto quarter = ImageCSExtensions::imageRotatedByDegrees(picture, 90);
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->size(), (ui::Size{100, 200}));
    EXPECT_EQ(pixelAt(quarter, 95, 5), kRed);  // clockwise: the top-left corner goes to the top right
    EXPECT_EQ(pixelAt(quarter, 5, 5), kGreen);

    const auto half = ImageCSExtensions::imageRotatedByRadians(picture, 3.14159265358979323846);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->size(), (ui::Size{200, 100}));
    // Half a turn sends (x, y) to (199 - x, 99 - y), so this reads source pixel (4, 4).
    EXPECT_EQ(pixelAt(half, 195, 95), kRed);

    const auto slanted = ImageCSExtensions::imageRotatedByDegrees(picture, 45);
    ASSERT_NE(slanted, nullptr);
    // Each side of the bounding box is (200 + 100) * cos 45°, about 212.1, rounded up to 213 so
    // that no corner is lost.
    EXPECT_EQ(slanted->size(), (ui::Size{213, 213}));
    EXPECT_EQ(pixelAt(slanted, 0, 0), kClear);
    EXPECT_EQ(pixelAt(slanted, 106, 106), kGreen);
}

TEST_F(ImageUtilitiesTest, UprightRedrawTurnsOnlyWhatNeedsIt) {
    const auto upright = imageOf(bands(40, 20));
    // An upright picture comes back as the same object, without a redraw.
    EXPECT_EQ(ImageCSExtensions::fixOrientation(upright), upright);

    const auto stored = imageOf(img::upright(bands(40, 20), img::Orientation::Left), img::Orientation::Right);
    const auto fixed = ImageCSExtensions::fixOrientation(stored);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->orientation(), img::Orientation::Up);
    EXPECT_EQ(*fixed->bitmap(), bands(40, 20));

    // An image made for a 2x screen is redrawn at its size in points.
    const auto doubled = imageOf(solid(40, 20, kRed), img::Orientation::Down, 2.0);
    // 40 x 20 pixels at scale 2 are 20 x 10 points, and a half turn does not swap the sides.
    EXPECT_EQ(ImageCSExtensions::fixOrientation(doubled)->size(), (ui::Size{20, 10}));
}

TEST_F(ImageUtilitiesTest, StretchableImagesByNameCapAtHalfTheSize) {
    // The helper finds pictures by name in the shared catalogue, so this must come first. The odd
    // sides show the rounding: half of 41 and 21 becomes 20 and 10.
    ui::ImageCatalog::shared().add("bubble", std::make_shared<const img::Bitmap>(solid(41, 21, kRed)));
    const auto half = ImageCSExtensions::streImageNamed("bubble");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->capInsets().left, 20);
    EXPECT_EQ(half->capInsets().top, 10);
    const auto given = ImageCSExtensions::streImageNamed_capX_capY("bubble", 3, 4);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->capInsets().left, 3);
    EXPECT_EQ(given->capInsets().top, 4);
    EXPECT_EQ(ImageCSExtensions::streImageNamed(std::nullopt), nullptr);
    EXPECT_EQ(ImageCSExtensions::streImageNamed_capX_capY(std::nullopt, 1, 1), nullptr);
}

TEST_F(ImageUtilitiesTest, ResourceImagesAreReadFromTheResourceFolder) {
    // Declared before the variable that points to it, so the folder is destroyed after that
    // setting.
    const test::ScratchDirectory folder("lumesca-resources");
    const test::ScopedEnvironment resources("LUMESCA_RESOURCES", folder.path().c_str());
    const auto png = img::encodePng(bands(30, 10));
    ASSERT_TRUE(png);
    // Building the string from a range keeps zero bytes, which PNG data contains.
    ASSERT_TRUE(os::writeFileAtomically(folder / "strip@2x.png", std::string(png->begin(), png->end())));
    ASSERT_TRUE(os::writeFileAtomically(folder / "broken.png", "not a picture"));

    const auto strip = ImageCSExtensions::newImageFromResource("strip@2x.png");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(*strip->bitmap(), bands(30, 10));
    // The "@2x" in the name sets the scale; the bitmap keeps all of its 30 x 10 pixels.
    EXPECT_EQ(strip->scale(), 2.0);
    // Absent, undecodable and "../" names all end in null, so a caller has one failure to check
    // for.
    EXPECT_EQ(ImageCSExtensions::newImageFromResource("missing.png"), nullptr);
    EXPECT_EQ(ImageCSExtensions::newImageFromResource("broken.png"), nullptr);
    EXPECT_EQ(ImageCSExtensions::newImageFromResource("../strip@2x.png"), nullptr);
}

}  // namespace
}  // namespace lumesca
