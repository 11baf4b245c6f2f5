/*
 * Finds a JPEG's orientation by walking its marker segments up to the image data, cutting the TIFF
 * block out of the EXIF segment and searching that block's first directory for the orientation
 * tag. Each stage gives nothing when the bytes do not fit, and the entry point turns that into Up.
 * Offsets inside the TIFF block count from the block's own start, not from the start of the file.
 */
#include "platform/img/ExifOrientation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace img {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::array<std::uint8_t, 6> kExifHeader{'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kTiffMagic = 42;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kDirectoryEntrySize = 12;

// Markers that stand alone, without a length: TEM and the restart markers.
bool isStandaloneMarker(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Reads TIFF integers in the block's byte order; every read is checked against the block's end.
class TiffReader {
  public:
    TiffReader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    std::optional<std::uint32_t> read(std::size_t at, std::size_t width) const {
        // Comparing by subtraction keeps a large offset from the data from wrapping around, as at
        // + width could. In a block of 10 bytes, a 2-byte read at 8 passes and one at 9 is
        // refused.
        if (at > bytes_.size() || width > bytes_.size() - at) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            // The most significant byte is taken first in either order. 0x0112 is stored as 01 12
            // in big-endian data and as 12 01 in little-endian data, where the index runs
            // backwards.
            const std::uint8_t byte = bytes_[at + (bigEndian_ ? i : width - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }
    std::optional<std::uint32_t> u16(std::size_t at) const { return read(at, 2); }
    std::optional<std::uint32_t> u32(std::size_t at) const { return read(at, 4); }

  private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

std::optional<std::uint32_t> orientationValueInTiff(std::span<const std::uint8_t> tiff) {
    // The 8-byte header holds the byte order ("II" little-endian, "MM" big-endian), the number 42
    // and the offset of the first directory.
    if (tiff.size() < 8 || tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M')) {
        return std::nullopt;
    }
    const TiffReader reader(tiff, tiff[0] == 'M');
    const auto directory = reader.u32(4);
    // A read that failed compares unequal to the constant, so it needs no separate test; the tag
    // and type checks below rely on this too.
    if (reader.u16(2) != kTiffMagic || !directory) {
        return std::nullopt;
    }
    // A successful read proves that the directory offset plus 2 lies within the block, so the
    // subtraction below cannot go under zero. With 40 bytes and a directory at 8, (40 - 8 - 2) /
    // 12 leaves room for 2 entries, and a count of 3 is refused.
    const auto entryCount = reader.u16(*directory);
    // A directory that claims more entries than its block holds is damaged as a whole.
    if (!entryCount || (tiff.size() - *directory - 2) / kDirectoryEntrySize < *entryCount) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < *entryCount; ++i) {
        // An entry holds its tag at 0, type at 2, value count at 4 and value at 8. With the
        // directory at 8, entry 1 starts at 8 + 2 + 12 = 22.
        const std::size_t entry = *directory + 2 + i * kDirectoryEntrySize;
        if (reader.u16(entry) != kOrientationTag) {
            continue;
        }
        // The first entry with the tag decides: if its type or count is wrong, later entries are
        // not tried. An unreadable count is treated as 0 and refused.
        if (reader.u16(entry + 2) != kShortType || reader.u32(entry + 4).value_or(0) < 1) {
            return std::nullopt;
        }
        // A single SHORT sits left-justified in the entry's value field.
        return reader.u16(entry + 8);
    }
    return std::nullopt;
}

// The TIFF block of the first EXIF APP1 segment before the image data, if any.
std::optional<std::span<const std::uint8_t>> exifBlock(std::span<const std::uint8_t> jpeg) {
    if (jpeg.size() < 2 || jpeg[0] != kMarkerPrefix || jpeg[1] != kStartOfImage) {
        return std::nullopt;
    }
    std::size_t pos = 2;
    // Each pass must begin on a marker prefix; any other byte means the segment chain is broken,
    // and the search gives up.
    while (pos < jpeg.size()) {
        if (jpeg[pos] != kMarkerPrefix) {
            return std::nullopt;
        }
        while (pos < jpeg.size() && jpeg[pos] == kMarkerPrefix) {
            ++pos;  // fill bytes may pad a marker
        }
        if (pos >= jpeg.size()) {
            return std::nullopt;
        }
        const std::uint8_t marker = jpeg[pos++];
        // Compressed image data follows a start of scan and cannot be walked as segments, so the
        // search ends there.
        if (marker == kStartOfScan || marker == kEndOfImage) {
            return std::nullopt;
        }
        if (isStandaloneMarker(marker)) {
            continue;
        }
        if (jpeg.size() - pos < 2) {
            return std::nullopt;
        }
        // Segment lengths are big-endian whatever byte order the TIFF block uses. A length of 8
        // means 6 payload bytes.
        const std::size_t length = (std::size_t{jpeg[pos]} << 8) | jpeg[pos + 1];  // counts its own 2 bytes
        if (length < 2 || length > jpeg.size() - pos) {
            return std::nullopt;
        }
        const auto payload = jpeg.subspan(pos + 2, length - 2);
        // APP1 segments can carry other metadata, such as XMP, so one without the EXIF header is
        // passed over and the walk goes on.
        if (marker == kApp1 && payload.size() >= kExifHeader.size() &&
            std::equal(kExifHeader.begin(), kExifHeader.end(), payload.begin())) {
            return payload.subspan(kExifHeader.size());
        }
        // The position still stands on the length field, which the length includes, so this lands
        // just past the segment.
        pos += length;
    }
    return std::nullopt;
}

}  // namespace

Orientation orientationFromExifValue(int value) {
    switch (value) {
        case 2:
            return Orientation::UpMirrored;
        case 3:
            return Orientation::Down;
        case 4:
            return Orientation::DownMirrored;
        case 5:
            return Orientation::LeftMirrored;
        case 6:
            return Orientation::Right;
        case 7:
            return Orientation::RightMirrored;
        case 8:
            return Orientation::Left;
        // Takes in 1, which is Up in its own right, along with values outside 1 to 8.
        default:
            return Orientation::Up;
    }
}

Orientation jpegExifOrientation(std::span<const std::uint8_t> jpeg) {
    const auto block = exifBlock(jpeg);
    if (!block) {
        return Orientation::Up;
    }
    const auto value = orientationValueInTiff(*block);
    // The value comes from a 16-bit read, at most 65535, so the cast to int loses nothing.
    return value ? orientationFromExifValue(static_cast<int>(*value)) : Orientation::Up;
}

}  // namespace img
