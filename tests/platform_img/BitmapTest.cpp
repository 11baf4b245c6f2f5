/*
 * Pins down how Bitmap behaves at its edges: which sizes and buffers it accepts, how pixels lie in
 * memory, and what access outside the picture does. A refused bitmap comes out empty and raises no
 * error, so the tests ask empty() after each bad construction. Larger checks compare whole
 * bitmaps, which covers size and every pixel at once.
 */
#include "platform/img/Bitmap.h"

#include <gtest/gtest.h>

#include <climits>

namespace img {
namespace {

TEST(BitmapTest, SizesOutsideTheLimitsGiveNoBitmap) {
    struct Case {
        std::int64_t width;
        std::int64_t height;
        bool valid;
    };
    // The limit is on the product, not on a side, so 1 x kMaxPixels passes. Signs need their own
    // check, as two negative sides have a positive product. INT_MAX squared would wrap to 1 in 32
    // bits and look valid.
    const Case cases[] = {
        {1, 1, true},
        {8192, 8192, true},
        {1, kMaxPixels, true},
        {0, 5, false},
        {5, 0, false},
        {-1, 5, false},
        {5, -1, false},
        {8193, 8192, false},
        {1, kMaxPixels + 1, false},
        {INT_MAX, INT_MAX, false},
        {INT_MIN, INT_MIN, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bitmap::isValidSize(c.width, c.height), c.valid) << c.width << " x " << c.height;
    }
    EXPECT_TRUE(Bitmap(0, 5).empty());
    EXPECT_TRUE(Bitmap(-3, -3).empty());
    EXPECT_TRUE(Bitmap(INT_MAX, INT_MAX).empty()) << "refused, not allocated";
    // A refused bitmap does not keep the width it was asked for.
    EXPECT_EQ(Bitmap(-3, 4).width(), 0);
}

TEST(BitmapTest, NewBitmapIsTransparentBlackAndTightlyPacked) {
    const Bitmap bitmap(3, 2);
    EXPECT_FALSE(bitmap.empty());
    // Three pixels of four bytes make 12 with no padding, and two such rows make 24.
    EXPECT_EQ(bitmap.rowBytes(), 12u);
    ASSERT_EQ(bitmap.pixels().size(), 24u);
    for (const std::uint8_t byte : bitmap.pixels()) {
        EXPECT_EQ(byte, 0);
    }
}

TEST(BitmapTest, BitmapsMadeInOneColourHoldItInEveryPixel) {
    struct Case {
        int width;
        int height;
        Pixel pixel;
    };
    // Colours larger than their alpha, such as 255 at alpha 128, must be stored as given, without
    // being multiplied by it.
    const Case cases[] = {
        {3, 2, {1, 2, 3, 255}},       {1, 1, {0, 0, 0, 0}},   {5, 1, {7, 7, 7, 7}},
        {1, 4, {255, 255, 255, 128}}, {2, 3, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " of " << int(c.pixel.r) << ","
                                        << int(c.pixel.g) << "," << int(c.pixel.b) << "," << int(c.pixel.a));
        const Bitmap made = Bitmap::filled(c.width, c.height, c.pixel);
        ASSERT_EQ(made.width(), c.width);
        ASSERT_EQ(made.height(), c.height);
        ASSERT_EQ(made.pixels().size(), made.rowBytes() * c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(made.at(x, y), c.pixel) << x << "," << y;
            }
        }
        Bitmap filled(c.width, c.height);
        // One pixel differs first, so fill() has to overwrite what is there.
        filled.set(0, 0, {9, 8, 7, 6});
        filled.fill(c.pixel);
        EXPECT_EQ(filled, made);
    }
    EXPECT_TRUE(Bitmap::filled(0, 3, {1, 2, 3, 4}).empty());
    EXPECT_TRUE(Bitmap::filled(INT_MAX, INT_MAX, {1, 2, 3, 4}).empty()) << "refused, not allocated";
    Bitmap none;
    // Filling an empty bitmap must do nothing.
    none.fill({1, 2, 3, 4});
    EXPECT_TRUE(none.empty());
}

TEST(BitmapTest, TakesPixelsOnlyWhenTheBufferFitsTheSize) {
    const Bitmap fitting(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(fitting.at(1, 0), (Pixel{5, 6, 7, 8}));
    // Two pixels need exactly 8 bytes; one byte less or more is refused, not padded or cut.
    EXPECT_TRUE(Bitmap(2, 1, {1, 2, 3, 4, 5, 6, 7}).empty());
    EXPECT_TRUE(Bitmap(2, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}).empty());
    EXPECT_TRUE(Bitmap(0, 0, {}).empty());
}

TEST(BitmapTest, PixelAccessIsRowMajorRgbaAndSafeOutsideTheBitmap) {
    Bitmap bitmap(3, 2);
    bitmap.fill({9, 9, 9, 9});
    bitmap.set(2, 1, {10, 20, 30, 40});
    EXPECT_EQ(bitmap.at(2, 1), (Pixel{10, 20, 30, 40}));
    EXPECT_EQ(bitmap.at(0, 0), (Pixel{9, 9, 9, 9}));
    const auto bytes = bitmap.pixels();
    // Row 1, column 2 in rows of 3 is pixel 5, so its red is byte 20 and its alpha byte 23. Within
    // row(1) the same red is byte 8.
    EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 0], 10);
    EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 3], 40);
    ASSERT_EQ(bitmap.row(1).size(), 12u);
    EXPECT_EQ(bitmap.row(1)[8], 10);
    // A row is a view into the bitmap's own memory, not a copy.
    EXPECT_EQ(bitmap.row(1).data(), bitmap.pixels().data() + 12);
    EXPECT_TRUE(bitmap.row(-1).empty());
    EXPECT_TRUE(bitmap.row(2).empty());

    const Bitmap before = bitmap;
    // One step past each side, then the extremes, where working out an index before checking the
    // range would overflow.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, INT_MAX}}) {
        EXPECT_EQ(bitmap.at(x, y), Pixel{}) << x << "," << y;
        bitmap.set(x, y, {1, 1, 1, 1});
    }
    EXPECT_EQ(bitmap, before) << "writes outside the bitmap are dropped";
    EXPECT_EQ(Bitmap().at(0, 0), Pixel{});
}

TEST(BitmapTest, OpaqueOnlyWhenEveryAlphaIsFull) {
    Bitmap bitmap(4, 4);
    bitmap.fill({1, 2, 3, 255});
    EXPECT_TRUE(bitmap.isOpaque());
    // The last pixel is changed, so a scan that stops early would miss it.
    bitmap.set(3, 3, {1, 2, 3, 254});
    EXPECT_FALSE(bitmap.isOpaque());
    // With no pixels, there is none that is not opaque.
    EXPECT_TRUE(Bitmap().isOpaque());
}

}  // namespace
}  // namespace img
