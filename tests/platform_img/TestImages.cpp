/*
 * Builds the pictures and damaged files that the image tests feed to the code under test. Bitmaps
 * are computed from a size, a seed or rows of letters, so a test can repeat them without files on
 * disk. The byte helpers write EXIF data in either byte order and patch encoded JPEG and PNG
 * files; the patching functions work on their own copy and return it.
 */
#include "TestImages.h"

#include <zlib.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace img::test {
namespace {

// Appends the low 16 bits of the value; anything above them is dropped.
void put16(Bytes& out, unsigned value, bool bigEndian) {
    const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
    const std::uint8_t low = static_cast<std::uint8_t>(value);
    out.insert(out.end(), bigEndian ? std::initializer_list<std::uint8_t>{high, low}
                                    : std::initializer_list<std::uint8_t>{low, high});
}

// The order of the halves must follow the order of the bytes within them: 8 becomes 00 00 00 08 in
// big-endian form and 08 00 00 00 in little-endian form.
void put32(Bytes& out, std::uint32_t value, bool bigEndian) {
    put16(out, bigEndian ? value >> 16 : value & 0xFFFF, bigEndian);
    put16(out, bigEndian ? value & 0xFFFF : value >> 16, bigEndian);
}

void putBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        // The shift runs through 24, 16, 8 and 0, so the highest byte comes first. Access through
        // at() throws if the position lies past the end.
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

}  // namespace

Bitmap solid(int width, int height, Pixel pixel) {
    Bitmap bitmap(width, height);
    bitmap.fill(pixel);
    return bitmap;
}

Bitmap photoLike(int width, int height, unsigned seed, bool randomAlpha) {
    // The same seed repeats the picture with the same standard library; the distributions may give
    // other values in another one.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(-24, 24);
    std::uniform_int_distribution<int> anyByte(0, 255);
    const auto channel = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha is drawn from the same generator as the grain, so after the first pixel the
            // colours with random alpha differ from those of the opaque picture with the same
            // seed. Red and green need the clamp at the ends of their gradients; blue stays within
            // 40 to 214.
            bitmap.set(x, y,
                       {channel(x * 255 / width + grain(random)), channel(y * 255 / height + grain(random)),
                        channel((x + y) * 127 / (width + height) + 64 + grain(random)),
                        randomAlpha ? static_cast<std::uint8_t>(anyByte(random)) : std::uint8_t{255}});
        }
    }
    return bitmap;
}

Bytes noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> anyByte(0, 255);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(anyByte(random)); });
    return bytes;
}

Bitmap lettered(const std::vector<std::string>& rows) {
    // The first row sets the width, so the others must be at least as long. No rows give a 0 x 0
    // bitmap.
    Bitmap bitmap(rows.empty() ? 0 : static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const auto letter = static_cast<std::uint8_t>(rows[y][x]);
            // Green mirrors red, for example 97 and 158 for 'a', which lets a test notice channels
            // that were moved separately.
            bitmap.set(x, y, {letter, static_cast<std::uint8_t>(255 - letter), 7, 255});
        }
    }
    return bitmap;
}

std::vector<std::string> letters(const Bitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.width(); ++x) {
            row += static_cast<char>(bitmap.at(x, y).r);
        }
        rows.push_back(row);
    }
    return rows;
}

Bytes exifSegment(int orientationValue, bool bigEndian) {
    Bytes tiff;
    tiff.insert(tiff.end(), bigEndian ? std::initializer_list<std::uint8_t>{'M', 'M'}
                                      : std::initializer_list<std::uint8_t>{'I', 'I'});
    put16(tiff, 42, bigEndian);
    put32(tiff, 8, bigEndian);  // the first directory follows the header
    put16(tiff, 1, bigEndian);  // one entry
    put16(tiff, 0x0112, bigEndian);
    put16(tiff, 3, bigEndian);  // SHORT
    put32(tiff, 1, bigEndian);
    // A SHORT fills the first two bytes of the four-byte value field in either byte order, so the
    // value precedes its padding.
    put16(tiff, static_cast<unsigned>(orientationValue), bigEndian);
    put16(tiff, 0, bigEndian);  // padding of the value field
    put32(tiff, 0, bigEndian);  // no next directory

    Bytes segment{0xFF, 0xE1};
    // The length counts itself but not the marker: 2 + 6 + 26 = 34. It is big-endian even when the
    // TIFF part is not. ExifLayout's offsets depend on this layout, with the TIFF part starting at
    // byte 10.
    put16(segment, static_cast<unsigned>(2 + 6 + tiff.size()), true);
    segment.insert(segment.end(), {'E', 'x', 'i', 'f', 0, 0});
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    return segment;
}

// The offset must not exceed the size of the JPEG.
Bytes inserted(std::span<const std::uint8_t> jpeg, std::span<const std::uint8_t> segment,
               std::size_t offset) {
    Bytes result(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(offset));
    result.insert(result.end(), segment.begin(), segment.end());
    result.insert(result.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(offset), jpeg.end());
    return result;
}

std::size_t afterJfifSegment(std::span<const std::uint8_t> jpeg) {
    if (jpeg.size() < 6 || jpeg[2] != 0xFF || jpeg[3] != 0xE0) {
        throw std::invalid_argument("no JFIF segment after the start-of-image marker");
    }
    // The length field starts at byte 4 and counts itself, so a length of 16 gives offset 20.
    return 4 + ((std::size_t{jpeg[4]} << 8) | jpeg[5]);
}

Bytes withDeclaredJpegSize(Bytes jpeg, int width, int height) {
    // The baseline frame header: FF C0, length, precision, height, width.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // Height comes before width, and each has 16 bits, so values above 65535 lose their
            // upper part.
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    throw std::invalid_argument("no baseline frame header");
}

Bytes withDeclaredPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    // IHDR is the first chunk: length at 8, type at 12, width at 16, height at 20, its CRC at 29.
    putBigEndian32(png, 16, width);
    putBigEndian32(png, 20, height);
    // The CRC covers the chunk type and its 13 data bytes, 17 in all, so it has to be computed
    // after both sizes are written. With the old CRC a decoder could reject the file for the
    // mismatch before it considered the size.
    const auto crc = crc32(0L, png.data() + 12, 17);
    putBigEndian32(png, 29, static_cast<std::uint32_t>(crc));
    return png;
}

}  // namespace img::test
