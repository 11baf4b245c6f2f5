/*
 * Checks that PNG encoding and decoding lose nothing, and that pngDimensions() reads a declared
 * size without needing a matching picture behind it. Generated pictures go through encodePng() and
 * decodePng() and are compared whole, while the size test edits or cuts encoded bytes first.
 */
#include "platform/img/PngCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "TestImages.h"
#include "platform/img/JpegCodec.h"

namespace img {
namespace {

TEST(PngCodecTest, RoundTripIsExactIncludingAlpha) {
    // Random alpha includes invisible pixels with colour, which straight alpha must keep.
    for (const auto& [width, height] : {std::pair{1, 1}, {7, 1}, {1, 7}, {61, 37}}) {
        const Bitmap original = test::photoLike(width, height, 5, true);
        const auto encoded = encodePng(original);
        ASSERT_TRUE(encoded) << width << " x " << height;
        const auto decoded = decodePng(*encoded);
        ASSERT_TRUE(decoded) << width << " x " << height;
        EXPECT_EQ(*decoded, original) << width << " x " << height;
    }
}

TEST(PngCodecTest, NothingToEncodeGivesNothing) {
    EXPECT_FALSE(encodePng(Bitmap()));
}

TEST(PngCodecTest, DimensionsComeFromTheHeaderWhateverTheLimit) {
    const auto png = encodePng(test::photoLike(6, 4)).value();
    // The 20000 x 20000 header sits on the data of a 6 x 4 picture, so that answer can only come
    // from the header. Eight bytes are just the PNG signature, too short to reach the size.
    const std::pair<test::Bytes, std::optional<std::pair<std::uint32_t, std::uint32_t>>> cases[] = {
        {png, std::pair{6U, 4U}},
        {test::withDeclaredPngSize(png, 20000, 20000), std::pair{20000U, 20000U}},
        {encodeJpeg(test::photoLike(6, 4), 0.8).value(), std::nullopt},
        {test::Bytes(png.begin(), png.begin() + 8), std::nullopt},
        {test::Bytes(), std::nullopt},
    };
    for (const auto& [bytes, expected] : cases) {
        const auto dimensions = pngDimensions(bytes);
        ASSERT_EQ(dimensions.has_value(), expected.has_value()) << bytes.size();
        if (dimensions) {
            EXPECT_EQ(std::pair(dimensions->width, dimensions->height), *expected);
        }
    }
}

}  // namespace
}  // namespace img
