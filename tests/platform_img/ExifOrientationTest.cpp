/*
 * Builds EXIF segments, splices them into a small JPEG and checks the orientation read back. A
 * block that is absent, unknown, damaged or cut short has to give Up. The tests for damage and
 * cuts therefore start from a valid value 6, which reads as Right, so giving up can be told from
 * reading the block.
 */
#include "platform/img/ExifOrientation.h"

#include <gtest/gtest.h>

#include "TestImages.h"
#include "platform/img/JpegCodec.h"

namespace img {
namespace {

using test::Bytes;
using test::ExifLayout;
using test::exifSegment;
using test::inserted;

class ExifOrientationTest : public ::testing::Test {
  protected:
    const Bytes jpeg = encodeJpeg(test::photoLike(16, 8), 0.8).value();
};

TEST_F(ExifOrientationTest, ReadsEveryValueInBothByteOrders) {
    // Ordered by EXIF value, which starts at 1: value 6 is found at index 5, Right.
    const Orientation expected[] = {
        Orientation::Up,
        Orientation::UpMirrored,
        Orientation::Down,
        Orientation::DownMirrored,
        Orientation::LeftMirrored,
        Orientation::Right,
        Orientation::RightMirrored,
        Orientation::Left,
    };
    for (int value = 1; value <= 8; ++value) {
        for (const bool bigEndian : {false, true}) {
            EXPECT_EQ(jpegExifOrientation(inserted(jpeg, exifSegment(value, bigEndian))), expected[value - 1])
                << "value " << value << (bigEndian ? " MM" : " II");
        }
        EXPECT_EQ(orientationFromExifValue(value), expected[value - 1]);
    }
}

TEST_F(ExifOrientationTest, FindsTheBlockBehindOtherSegments) {
    EXPECT_EQ(jpegExifOrientation(inserted(jpeg, exifSegment(6, true), test::afterJfifSegment(jpeg))),
              Orientation::Right);
    // A well-formed APP1 segment: its length, 0x000A, counts its own two bytes and the eight that
    // follow. It is inserted last and so stands in front of the EXIF block, and the reader has to
    // use that length to reach the next segment.
    const Bytes xmp{0xFF, 0xE1, 0x00, 0x0A, 'h', 't', 't', 'p', ':', '/', '/', 0};
    EXPECT_EQ(jpegExifOrientation(inserted(inserted(jpeg, exifSegment(8, false)), xmp)), Orientation::Left)
        << "an APP1 segment that is not EXIF is stepped over";
}

TEST_F(ExifOrientationTest, NoOrUnknownOrientationIsUp) {
    EXPECT_EQ(jpegExifOrientation(jpeg), Orientation::Up);
    EXPECT_EQ(jpegExifOrientation({}), Orientation::Up);
    // 0 and 9 lie just outside the valid 1 to 8, and 0xFFFF is the most the 16-bit field can hold.
    for (const int value : {0, 9, 0xFFFF}) {
        EXPECT_EQ(jpegExifOrientation(inserted(jpeg, exifSegment(value, true))), Orientation::Up) << value;
        EXPECT_EQ(orientationFromExifValue(value), Orientation::Up) << value;
    }
    // A negative value cannot come from the unsigned field, so it is tried on the conversion
    // alone.
    EXPECT_EQ(orientationFromExifValue(-6), Orientation::Up);
}

TEST_F(ExifOrientationTest, DamagedBlocksAreReadWithinTheirBoundsAndGiveUp) {
    struct Damage {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    // Each entry overwrites one field of a sound big-endian segment, so its bytes are in that
    // order. The length of 1 is less than the two bytes of the length field itself, and a
    // directory offset of 0xFFFFFFF0 would wrap round to a small number if 16 were added in 32
    // bits.
    const Damage damages[] = {
        {"segment longer than the file", ExifLayout::kLength, {0xFF, 0xFF}},
        {"segment length below its own size", ExifLayout::kLength, {0x00, 0x01}},
        {"unknown byte order", ExifLayout::kByteOrder, {'I', 'M'}},
        {"directory far outside", ExifLayout::kDirectoryOffset, {0xFF, 0xFF, 0xFF, 0xF0}},
        {"directory just past the end", ExifLayout::kDirectoryOffset, {0x00, 0x00, 0x00, 0x19}},
        {"more entries than fit", ExifLayout::kEntryCount, {0xFF, 0xFF}},
        {"orientation of type LONG", ExifLayout::kEntryType, {0x00, 0x04}},
        {"orientation with no values", ExifLayout::kEntryCountField, {0, 0, 0, 0}},
    };
    for (const Damage& damage : damages) {
        Bytes segment = exifSegment(6, true);
        // Overwrites in place, so the segment keeps its size and the other fields their offsets.
        std::copy(damage.bytes.begin(), damage.bytes.end(), segment.begin() + damage.at);
        // Alone, the damaged segment is the whole file; in a JPEG, it is followed by the picture.
        const Bytes alone = inserted(Bytes{0xFF, 0xD8}, segment);
        EXPECT_EQ(jpegExifOrientation(alone), Orientation::Up) << damage.what;
        // Here reading too far would land in picture data instead of beyond the buffer, so it
        // could show up as a wrong orientation.
        EXPECT_EQ(jpegExifOrientation(inserted(jpeg, segment)), Orientation::Up) << damage.what;
    }
}

TEST_F(ExifOrientationTest, EveryCutOfTheHeaderIsSafe) {
    const Bytes withExif = inserted(jpeg, exifSegment(6, false));
    // The two bytes of the start marker, then the whole segment.
    const std::size_t headerEnd = 2 + exifSegment(6, false).size();
    for (std::size_t length = 0; length <= withExif.size(); ++length) {
        const Orientation found = jpegExifOrientation(std::span(withExif).first(length));
        // The segment counts once it is complete: one byte short still gives Up, even if the value
        // itself was already there.
        EXPECT_EQ(found, length >= headerEnd ? Orientation::Right : Orientation::Up) << "cut at " << length;
    }
}

}  // namespace
}  // namespace img
