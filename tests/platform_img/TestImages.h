#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/img/Bitmap.h"

namespace img::test {

using Bytes = std::vector<std::uint8_t>;

Bitmap solid(int width, int height, Pixel pixel);

// Smooth gradients with seeded noise on top, so that every block has detail and a JPEG's size depends on
// its quality as a photo's does. Opaque unless `randomAlpha`.
Bitmap photoLike(int width, int height, unsigned seed = 1, bool randomAlpha = false);

// Seeded random bytes.
Bytes noise(std::size_t size, unsigned seed);

// A bitmap whose pixels carry letters in their red channel, one string per row ("abc", "def"), and the
// same picture read back; letters make the expected result of a turn or a cut readable in a test.
Bitmap lettered(const std::vector<std::string>& rows);
std::vector<std::string> letters(const Bitmap& bitmap);

// A complete EXIF APP1 segment, marker included, whose first directory holds one orientation entry.
Bytes exifSegment(int orientationValue, bool bigEndian);
// Byte offsets inside exifSegment()'s result, for tests that damage it.
struct ExifLayout {
    static constexpr std::size_t kLength = 2;
    static constexpr std::size_t kByteOrder = 10;
    static constexpr std::size_t kDirectoryOffset = 14;
    static constexpr std::size_t kEntryCount = 18;
    static constexpr std::size_t kEntryType = 22;
    static constexpr std::size_t kEntryCountField = 24;
};

// `jpeg` with `segment` inserted at `offset` (2 puts it right after the start-of-image marker).
Bytes inserted(std::span<const std::uint8_t> jpeg, std::span<const std::uint8_t> segment,
               std::size_t offset = 2);

// The offset just past the JFIF APP0 segment that follows the start-of-image marker.
std::size_t afterJfifSegment(std::span<const std::uint8_t> jpeg);

// The file with the frame size its header declares replaced; the pixel data is left as it was.
Bytes withDeclaredJpegSize(Bytes jpeg, int width, int height);
Bytes withDeclaredPngSize(Bytes png, std::uint32_t width, std::uint32_t height);

}  // namespace img::test
