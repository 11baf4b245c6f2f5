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
    EXPECT_EQ(Bitmap(-3, 4).width(), 0);
}

TEST(BitmapTest, NewBitmapIsTransparentBlackAndTightlyPacked) {
    const Bitmap bitmap(3, 2);
    EXPECT_FALSE(bitmap.empty());
    EXPECT_EQ(bitmap.rowBytes(), 12u);
    ASSERT_EQ(bitmap.pixels().size(), 24u);
    for (const std::uint8_t byte : bitmap.pixels()) {
        EXPECT_EQ(byte, 0);
    }
}

TEST(BitmapTest, TakesPixelsOnlyWhenTheBufferFitsTheSize) {
    const Bitmap fitting(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(fitting.at(1, 0), (Pixel{5, 6, 7, 8}));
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
    EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 0], 10);
    EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 3], 40);
    ASSERT_EQ(bitmap.row(1).size(), 12u);
    EXPECT_EQ(bitmap.row(1)[8], 10);
    EXPECT_EQ(bitmap.row(1).data(), bitmap.pixels().data() + 12);
    EXPECT_TRUE(bitmap.row(-1).empty());
    EXPECT_TRUE(bitmap.row(2).empty());

    const Bitmap before = bitmap;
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
    bitmap.set(3, 3, {1, 2, 3, 254});
    EXPECT_FALSE(bitmap.isOpaque());
    EXPECT_TRUE(Bitmap().isOpaque());
}

}  // namespace
}  // namespace img
