/*
 * Feeds decode() intact, rotated, cut, corrupted and mislabelled files and checks that it gives
 * either a consistent bitmap or nothing. The fixture encodes one generated photo as JPEG and as
 * PNG, and most tests derive their input from those two. decode() reports the orientation but
 * leaves the pixels as stored; upright() is the separate step that turns them.
 */
#include "platform/img/DecodedImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "AllocationProbe.h"
#include "TestImages.h"
#include "platform/img/JpegCodec.h"
#include "platform/img/PngCodec.h"
#include "platform/img/Transforms.h"

namespace img {
namespace {

using test::Bytes;

// Allows for JPEG's loss in the colours, but alpha has to match exactly. The channels are widened
// to int before subtracting, so 10 - 20 is -10 and does not wrap.
bool near(Pixel actual, Pixel expected, int tolerance = 6) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance && actual.a == expected.a;
}

class DecodeTest : public ::testing::Test {
  protected:
    // Has to stay ahead of jpeg and png: members are initialised in order of declaration, and both
    // encode this one.
    const Bitmap photo = test::photoLike(64, 48, 3);
    const Bytes jpeg = encodeJpeg(photo, 0.8).value();
    const Bytes png = encodePng(photo).value();
};

TEST_F(DecodeTest, TellsJpegFromPngBySignature) {
    const auto fromJpeg = decode(jpeg);
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(fromJpeg->bitmap.width(), 64);
    EXPECT_EQ(fromJpeg->bitmap.height(), 48);
    EXPECT_EQ(fromJpeg->orientation, Orientation::Up);

    const auto fromPng = decode(png);
    ASSERT_TRUE(fromPng);
    // PNG is lossless, so the pixels must be identical; for the JPEG above, just the size is
    // compared.
    EXPECT_EQ(fromPng->bitmap, photo);
    EXPECT_EQ(fromPng->orientation, Orientation::Up);
}

TEST_F(DecodeTest, ExifRotatedPhotoComesOutUpright) {
    // Stored as the sensor saw it: 40 x 20, red on the left, blue on the right.
    Bitmap stored(40, 20);
    stored.fill({220, 20, 20, 255});
    const Bitmap blueHalf = test::solid(20, 20, {20, 20, 220, 255});
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x) {
            stored.set(x, y, blueHalf.at(x - 20, y));
        }
    }
    const Bytes plain = encodeJpeg(stored, 0.9).value();
    struct Case {
        int exifValue;
        Orientation orientation;
        Pixel top;
        Pixel bottom;
    };
    const Case cases[] = {
        {6, Orientation::Right, {220, 20, 20, 255}, {20, 20, 220, 255}},  // turned clockwise: left goes up
        {8, Orientation::Left, {20, 20, 220, 255}, {220, 20, 20, 255}},   // anticlockwise: right goes up
    };
    for (const Case& c : cases) {
        // The pixels are the same in both cases; the inserted segment alone changes the result.
        const auto decoded = decode(test::inserted(plain, test::exifSegment(c.exifValue, true)));
        ASSERT_TRUE(decoded) << c.exifValue;
        EXPECT_EQ(decoded->orientation, c.orientation);
        const Bitmap shown = upright(decoded->bitmap, decoded->orientation);
        ASSERT_EQ(shown.width(), 20);
        ASSERT_EQ(shown.height(), 40);
        // Rows 5 and 34 lie far from the colour border at 20, where JPEG blurs the two halves.
        // With EXIF 6 the stored column 5, red, becomes row 5; with 8 row 5 comes from column 34,
        // blue.
        EXPECT_TRUE(near(shown.at(10, 5), c.top)) << "EXIF " << c.exifValue;
        EXPECT_TRUE(near(shown.at(10, 34), c.bottom)) << "EXIF " << c.exifValue;
    }
}

TEST_F(DecodeTest, GarbageGivesNothing) {
    const Bytes jpegSignature{0xFF, 0xD8, 0xFF};
    const Bytes pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Takes the head by value, so the signatures stay intact for the entries that use them again.
    const auto after = [](Bytes head, const Bytes& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Noise behind a valid signature gets past the format check, so the codecs themselves must
    // turn it down.
    const std::pair<const char*, Bytes> inputs[] = {
        {"nothing", {}},
        {"one byte", {0xFF}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"noise", test::noise(4096, 1)},
        {"JPEG signature then noise", after(jpegSignature, test::noise(4096, 2))},
        {"PNG signature then noise", after(pngSignature, test::noise(4096, 3))},
        {"JPEG start and end only", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"PNG signature only", pngSignature},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
    };
    for (const auto& [what, bytes] : inputs) {
        EXPECT_FALSE(decode(bytes)) << what;
    }
}

TEST_F(DecodeTest, TruncatedFilesGiveNothing) {
    for (const auto& [what, file] : {std::pair{"JPEG", jpeg}, {"PNG", png}}) {
        // Gives about 97 cuts spread over the file. The minimum of 1 keeps the loop moving for a
        // file shorter than that.
        const std::size_t step = std::max<std::size_t>(1, file.size() / 97);
        for (std::size_t length = 0; length < file.size(); length += step) {
            EXPECT_FALSE(decode(std::span(file).first(length)))
                << what << " cut to " << length << " of " << file.size();
        }
        // The steps above can jump over the tail, so each of the last 16 lengths is tried. That
        // covers the 2-byte end marker of a JPEG and the 12-byte end chunk of a PNG, where all
        // picture data is present but the file is still incomplete.
        for (std::size_t missing = 1; missing <= 16; ++missing) {
            EXPECT_FALSE(decode(std::span(file).first(file.size() - missing)))
                << what << " without its last " << missing;
        }
    }
}

TEST_F(DecodeTest, DamagedFilesNeverBreakTheDecoder) {
    for (const auto& [what, file] : {std::pair{"JPEG", jpeg}, {"PNG", png}}) {
        for (std::size_t at = 0; at < file.size(); at += 13) {
            Bytes damaged = file;
            damaged[at] ^= 0x5A;
            // Damage may go unnoticed, so a result is allowed as well as none. If there is one,
            // its buffer has to match its size.
            if (const auto decoded = decode(damaged)) {
                const Bitmap& bitmap = decoded->bitmap;
                EXPECT_EQ(bitmap.pixels().size(),
                          bitmap.rowBytes() * static_cast<std::size_t>(bitmap.height()))
                    << what << " damaged at " << at;
            }
        }
    }
}

TEST_F(DecodeTest, OversizedDeclaredDimensionsAreRefusedBeforeAllocating) {
    const std::pair<const char*, Bytes> files[] = {
        {"JPEG 60000 x 60000", test::withDeclaredJpegSize(jpeg, 60000, 60000)},
        {"JPEG just over the limit", test::withDeclaredJpegSize(jpeg, 8193, 8192)},
        {"PNG 60000 x 60000", test::withDeclaredPngSize(png, 60000, 60000)},
        {"PNG just over the limit", test::withDeclaredPngSize(png, 8192, 8193)},
        {"PNG 2^31 - 1 wide", test::withDeclaredPngSize(png, 0x7FFFFFFF, 1)},
    };
    // Far above what the small real pictures need and far below what the declared sizes would:
    // even 8193 x 8192 at four bytes a pixel is over 256 MiB.
    constexpr std::size_t kSmallAllocation = 16 * 1024 * 1024;
    for (const auto& [what, bytes] : files) {
        // Made anew for each file, after all the inputs were built, so the maximum covers this
        // decode and not the set-up.
        const test::LargestAllocationProbe probe;
        EXPECT_FALSE(decode(bytes)) << what;
        // Without the hooks the probe would report 0 and the check would pass without having
        // measured anything.
        if (test::LargestAllocationProbe::available()) {
            EXPECT_LT(probe.largest(), kSmallAllocation) << what;
        }
    }
}

}  // namespace
}  // namespace img
