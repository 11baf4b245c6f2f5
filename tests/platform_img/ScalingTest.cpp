/*
 * Pins down the arithmetic of scaled(): area averaging when shrinking, clean edges when growing,
 * colour weighted by alpha, and the result for unusable sizes. Small hand-made bitmaps keep the
 * expected pixels computable by hand, and most comparisons are exact, so a change in rounding
 * shows up here.
 */
#include "platform/img/Scaling.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestImages.h"

namespace img {
namespace {

using test::solid;

// Left half red, right half blue.
Bitmap halves(int width, int height) {
    Bitmap bitmap = solid(width, height, {255, 0, 0, 255});
    for (int y = 0; y < height; ++y) {
        for (int x = width / 2; x < width; ++x) {
            bitmap.set(x, y, {0, 0, 255, 255});
        }
    }
    return bitmap;
}

TEST(ScalingTest, FlatColourStaysExactlyThatColour) {
    // The second colour has alpha 77, so weighting by alpha and dividing it out again must not
    // shift a channel even by one.
    for (const Pixel colour : {Pixel{12, 200, 90, 255}, Pixel{250, 5, 128, 77}}) {
        const Bitmap source = solid(30, 20, colour);
        for (const auto& [width, height] : {std::pair{15, 10}, {7, 3}, {90, 41}, {1, 1}, {31, 5}, {2, 200}}) {
            EXPECT_EQ(scaled(source, width, height), solid(width, height, colour))
                << width << " x " << height << " alpha " << int(colour.a);
        }
    }
}

TEST(ScalingTest, ShrinkingAveragesTheCoveredArea) {
    Bitmap quadrants(4, 4);
    const Pixel colours[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                 {{0, 0, 255, 255}, {255, 255, 255, 255}}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Each colour fills a 2 x 2 block, so halving the size must return it unmixed.
            quadrants.set(x, y, colours[y / 2][x / 2]);
        }
    }
    const Bitmap small = scaled(quadrants, 2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(small.at(x, y), colours[y][x]) << x << "," << y;
        }
    }
    const Bitmap stripes = test::lettered({"\x10\x50\x90\xD0"});  // red 16, 80, 144, 208
    // Each target pixel covers two stripes: (16 + 80) / 2 = 48 and (144 + 208) / 2 = 176; one
    // pixel over all four gives 448 / 4 = 112.
    EXPECT_EQ(scaled(stripes, 2, 1).at(0, 0).r, 48);
    EXPECT_EQ(scaled(stripes, 2, 1).at(1, 0).r, 176);
    EXPECT_EQ(scaled(stripes, 1, 1).at(0, 0).r, 112);
    const Bitmap thirds = test::lettered({"\x1E\x5A\x96"});  // red 30, 90, 150: each half covers 1.5 pixels
    // The middle pixel counts half on either side: (30 + 90 / 2) / 1.5 = 50 and (90 / 2 + 150) /
    // 1.5 = 130.
    EXPECT_EQ(scaled(thirds, 2, 1).at(0, 0).r, 50);
    EXPECT_EQ(scaled(thirds, 2, 1).at(1, 0).r, 130);
}

TEST(ScalingTest, ColoursStayOnTheirSide) {
    const Bitmap source = halves(8, 4);
    const Bitmap smaller = scaled(source, 4, 2);
    EXPECT_EQ(smaller, halves(4, 2)) << "an even cut keeps the halves pure";

    const Bitmap larger = scaled(source, 32, 16);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(larger.at(0, y), (Pixel{255, 0, 0, 255}));
        // At four times the size, the centres of source columns 3 and 4 land at 14 and 18. Columns
        // 12 and 19 lie outside that span and must stay pure.
        EXPECT_EQ(larger.at(12, y), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(larger.at(19, y), (Pixel{0, 0, 255, 255}));
        EXPECT_EQ(larger.at(31, y), (Pixel{0, 0, 255, 255}));
    }
    for (int x = 1; x < 32; ++x) {
        EXPECT_LE(larger.at(x, 0).r, larger.at(x - 1, 0).r) << "red fades out without ringing at " << x;
    }
}

TEST(ScalingTest, TransparentPixelsLendNoColour) {
    // An invisible green pixel next to an opaque red one: the mix is half-covered red, not brown.
    const Bitmap source(2, 1, {255, 0, 0, 255, 0, 255, 0, 0});
    const Pixel mixed = scaled(source, 1, 1).at(0, 0);
    // Alpha averages to 127.5 and rounds up to 128. Green has weight zero, so red stays at 255.
    EXPECT_EQ(mixed, (Pixel{255, 0, 0, 128}));
    const Bitmap wide = scaled(source, 8, 1);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(wide.at(x, 0).g, 0) << x;
    }
    EXPECT_EQ(scaled(Bitmap(3, 3), 5, 5), Bitmap(5, 5)) << "all-transparent stays transparent black";
}

TEST(ScalingTest, DegenerateSizes) {
    const Bitmap photo = test::photoLike(9, 7);
    EXPECT_EQ(scaled(photo, 9, 7), photo);
    EXPECT_TRUE(scaled(photo, 0, 7).empty());
    EXPECT_TRUE(scaled(photo, 9, -1).empty());
    EXPECT_TRUE(scaled(photo, 100000, 100000).empty()) << "refused, not allocated";
    // An empty source is no failure: the result has the requested size and is blank.
    EXPECT_EQ(scaled(Bitmap(), 4, 3), Bitmap(4, 3));
}

}  // namespace
}  // namespace img
