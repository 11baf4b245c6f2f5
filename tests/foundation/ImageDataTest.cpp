/*
 * Checks how a picture becomes JPEG or PNG bytes, and what happens when a byte budget forces it to
 * shrink. Expected bytes and lengths are measured with the same codec at run time, so the budgets
 * follow the encoder. A smooth gradient exercises the quality step, while noise, which compresses
 * badly, forces the scaling step.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "TestPictures.h"
#include "foundation/DataImage.h"
#include "foundation/ImageData.h"
#include "platform/img/JpegCodec.h"
#include "platform/img/PngCodec.h"
#include "platform/img/Transforms.h"
#include "support/LogCapture.h"

namespace lumesca {
namespace {

using test::pictures::bands;
using test::pictures::gradient;
using test::pictures::imageOf;
using test::pictures::noise;

// A failed encode counts as 0 bytes, so a "fits" check alone cannot show that the encoding worked.
std::size_t jpegLength(const img::Bitmap& bitmap, double quality) {
    return img::encodeJpeg(bitmap, quality).value_or(Bytes()).size();
}

TEST(ImageDataTest, APictureWithinTheBudgetIsSentAtFullQuality) {
    const img::Bitmap picture = gradient(120, 80);
    const Bytes full = img::encodeJpeg(picture, 1.0).value();
    // The budget is inclusive: a picture of exactly that many bytes is not degraded.
    EXPECT_EQ(ImageData::dataRepresentation(imageOf(picture), full.size()), full);
    EXPECT_EQ(ImageData::dataRepresentation(imageOf(picture), 9000000), full);
}

TEST(ImageDataTest, TheBudgetIsMetByLoweringTheQualityFirst) {
    const img::Bitmap picture = gradient(300, 200);
    const std::size_t full = jpegLength(picture, 1.0);
    const std::size_t budget = full / 4;
    const double suggested = static_cast<double>(budget) / static_cast<double>(full);
    // The picture is smooth enough for the suggested quality to fit; that encoding is the answer.
    ASSERT_LE(jpegLength(picture, suggested), budget);

    const Bytes data = ImageData::dataRepresentation(imageOf(picture), budget);
    // Comparing bytes pins the quality to budget / full: for 8000 bytes and a budget of 2000 it
    // would be 0.25.
    EXPECT_EQ(data, img::encodeJpeg(picture, suggested).value());
    const auto decoded = img::decodeJpeg(data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 300);
}

TEST(ImageDataTest, WhenNoQualityIsSmallEnoughThePictureIsScaledDownUntilItFits) {
    const img::Bitmap picture = noise(400, 200);
    const std::size_t budget = 4000;
    ASSERT_GT(jpegLength(picture, 0.1), budget);  // quality alone cannot do it

    const Bytes data = ImageData::dataRepresentation(imageOf(picture), budget);
    EXPECT_LE(data.size(), budget);
    const auto decoded = img::decodeJpeg(data);
    ASSERT_TRUE(decoded);
    EXPECT_LT(decoded->width(), 400);
    // The tolerance allows for whole-pixel sides: 101 x 50 gives 2.02.
    EXPECT_NEAR(static_cast<double>(decoded->width()) / decoded->height(), 2.0, 0.05);
}

TEST(ImageDataTest, WhenNothingFitsTheSmallestEncodingIsReturnedAndLogged) {
    test::LogCapture log;
    const img::Bitmap picture = noise(64, 64);
    const Bytes data = ImageData::dataRepresentation(imageOf(picture), 10);
    ASSERT_FALSE(data.empty());
    EXPECT_TRUE(img::decodeJpeg(data));
    // Beating quality 0.1 at 64 x 64 shows that the result is not simply that encoding of the
    // unscaled picture.
    EXPECT_LT(data.size(), jpegLength(picture, 0.1));
    EXPECT_TRUE(log.contains("fits in 10 bytes")) << log.text();

    // An image without pixels and a null image both give empty bytes.
    EXPECT_TRUE(ImageData::dataRepresentation(ui::Image::named("not_shipped"), 1000).empty());
    EXPECT_TRUE(ImageData::dataRepresentation(nullptr, 1000).empty());
}

TEST(ImageDataTest, DataIsMadeFromTheUprightPicture) {
    const img::Bitmap upright = bands(60, 20);
    // The stored pixels are 20 x 60; the Right tag makes them show as 60 x 20.
    const auto stored = imageOf(img::upright(upright, img::Orientation::Left), img::Orientation::Right);

    const auto jpeg = img::decodeJpeg(ImageData::dataRepresentation(stored, 1 << 20));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width(), 60);
    EXPECT_EQ(jpeg->height(), 20);

    const auto png = img::decodePng(DataImage::dataWithPngImage(stored));
    ASSERT_TRUE(png);
    // PNG is lossless, so pixels can be compared exactly; for JPEG only the sides are.
    EXPECT_EQ(*png, upright);

    test::LogCapture log;
    const auto shared = img::decodeJpeg(DataImage::dataWithImage(stored));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->width(), 60);
    EXPECT_EQ(shared->height(), 20);
    EXPECT_TRUE(log.contains("=====data length is")) << log.text();
}

TEST(ImageDataTest, WeixinShareScalingMultipliesBothSidesByLengthOverArea) {
    // The factor is 10000 / (100 * 50) = 2. A length of 0 makes it 0, which leaves no picture.
    const auto scaled = ImageData::scaleforWeixinShareWithLenght(imageOf(gradient(100, 50)), 10000);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->size(), (ui::Size{200, 100}));
    EXPECT_EQ(ImageData::scaleforWeixinShareWithLenght(imageOf(gradient(10, 10)), 0), nullptr);
}

}  // namespace
}  // namespace lumesca
