/*
 * Checks the JPEG encoder through the size of its output, through equality of its bytes and
 * through decoding it again. Since JPEG is lossy, colours are compared within a small tolerance,
 * while results that should come from the same settings must match byte for byte. JpegEncoder,
 * which is reused across qualities, is held to the output of the one-shot encodeJpeg().
 */
#include "platform/img/JpegCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "TestImages.h"

namespace img {
namespace {

using test::photoLike;
using test::solid;

// Returns the worst difference of any channel, not an average, so a single wrong pixel shows.
// Alpha is included. A bitmap without pixels gives 0, so callers have to make sure that decoding
// succeeded.
int largestChannelError(const Bitmap& decoded, Pixel expected) {
    int worst = 0;
    for (int y = 0; y < decoded.height(); ++y) {
        for (int x = 0; x < decoded.width(); ++x) {
            const Pixel p = decoded.at(x, y);
            worst = std::max({worst, std::abs(p.r - expected.r), std::abs(p.g - expected.g),
                              std::abs(p.b - expected.b), std::abs(p.a - expected.a)});
        }
    }
    return worst;
}

TEST(JpegCodecTest, LowerQualityGivesSmallerFiles) {
    const Bitmap photo = photoLike(128, 96);
    // Starting from 0 also makes the first file prove that it is not empty.
    std::size_t previous = 0;
    for (const double quality : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}) {
        const auto encoded = encodeJpeg(photo, quality);
        ASSERT_TRUE(encoded) << quality;
        EXPECT_GT(encoded->size(), previous) << "quality " << quality;
        // jpegSize() has to agree exactly with the length of a real encoding.
        EXPECT_EQ(jpegSize(photo, quality), encoded->size()) << quality;
        previous = encoded->size();
    }
}

TEST(JpegCodecTest, OneEncoderGivesAtEachQualityWhatAFreshEncodingGives) {
    // The encoder keeps its handle, buffer and opacity check across encodings: nothing of one may leak into
    // the next, whatever the order of the qualities, for opaque and translucent pixels alike.
    for (const bool randomAlpha : {false, true}) {
        // Neither side is a multiple of 8, so the blocks at the right and bottom edges are partly
        // filled.
        const Bitmap photo = photoLike(97, 61, 3, randomAlpha);
        JpegEncoder encoder(photo);
        // A small file follows the largest one, so bytes or a length left over from before would
        // show; 1.0 comes back later to check the way up.
        for (const double quality : {1.0, 0.05, 0.6, 1.0, 0.3}) {
            const auto fresh = encodeJpeg(photo, quality);
            ASSERT_TRUE(fresh) << quality;
            // The span looks into the encoder's own buffer, so it is compared before the next
            // encode() writes there.
            const std::span<const std::uint8_t> reused = encoder.encode(quality);
            EXPECT_EQ(std::vector<std::uint8_t>(reused.begin(), reused.end()), *fresh)
                << "quality " << quality << (randomAlpha ? ", translucent" : "");
        }
    }
    Bitmap nothing;
    EXPECT_TRUE(JpegEncoder(nothing).encode(0.5).empty());
}

TEST(JpegCodecTest, QualityOutsideZeroToOneIsClamped) {
    const Bitmap photo = photoLike(48, 32);
    const auto lowest = encodeJpeg(photo, 0.0);
    const auto best = encodeJpeg(photo, 1.0);
    // Needed for the comparisons below, where two failed encodings would count as equal.
    ASSERT_TRUE(lowest && best);
    EXPECT_EQ(encodeJpeg(photo, -0.5), lowest);
    // NaN compares false with every number, so a plain range check would let it through; it has to
    // count as the lowest quality.
    EXPECT_EQ(encodeJpeg(photo, std::numeric_limits<double>::quiet_NaN()), lowest);
    EXPECT_EQ(encodeJpeg(photo, -std::numeric_limits<double>::infinity()), lowest);
    EXPECT_EQ(encodeJpeg(photo, 1.5), best);
    EXPECT_EQ(encodeJpeg(photo, std::numeric_limits<double>::infinity()), best);
}

TEST(JpegCodecTest, FlatColoursSurviveARoundTrip) {
    const Pixel colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255},     {0, 0, 255, 255},  {255, 255, 255, 255},
                             {0, 0, 0, 255},   {128, 128, 128, 255}, {12, 200, 90, 255}};
    for (const Pixel colour : colours) {
        // A flat colour has no detail to lose, so the error left comes from colour conversion and
        // rounding.
        const auto encoded = encodeJpeg(solid(33, 17, colour), 0.9);
        ASSERT_TRUE(encoded);
        const auto decoded = decodeJpeg(*encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), 33);
        EXPECT_EQ(decoded->height(), 17);
        EXPECT_LE(largestChannelError(*decoded, colour), 4)
            << "colour " << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
    }
}

TEST(JpegCodecTest, TranslucentPixelsAreWrittenAsSeenOverBlack) {
    struct Case {
        Pixel stored;
        Pixel seen;
    };
    // Each colour is scaled by alpha / 255, since JPEG stores no alpha: 255 at alpha 128 becomes
    // 128, and anything at alpha 0 becomes black. The decoded alpha is 255.
    const Case cases[] = {
        {{255, 0, 0, 0}, {0, 0, 0, 255}},              // invisible red
        {{255, 255, 255, 128}, {128, 128, 128, 255}},  // half white
        {{0, 200, 100, 255}, {0, 200, 100, 255}},      // opaque: unchanged
    };
    for (const Case& c : cases) {
        // Full quality keeps the loss within 3, while white written without the blending would be
        // off by 127.
        const auto decoded = decodeJpeg(encodeJpeg(solid(16, 16, c.stored), 1.0).value());
        ASSERT_TRUE(decoded);
        EXPECT_LE(largestChannelError(*decoded, c.seen), 3) << int(c.stored.a);
    }
}

TEST(JpegCodecTest, NothingToEncodeGivesNothing) {
    EXPECT_FALSE(encodeJpeg(Bitmap(), 0.5));
    // The size reports failure as 0, where encodeJpeg() returns no value.
    EXPECT_EQ(jpegSize(Bitmap(), 0.5), 0u);
}

}  // namespace
}  // namespace img
