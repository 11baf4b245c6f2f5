#include "platform/img/PngCodec.h"

#include <gtest/gtest.h>

#include "TestImages.h"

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

}  // namespace
}  // namespace img
