#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/img/Bitmap.h"

namespace img {

// JPEG through TurboJPEG. Quality runs from 0 (smallest) to 1 (best) as on the phone; values outside are
// clamped, and a quality that is not a number counts as 0. JPEG has no alpha: pixels that are not opaque
// are written as they look over black, which is what the phone's encoder makes of them.
std::optional<std::vector<std::uint8_t>> encodeJpeg(const Bitmap& bitmap, double quality);

// The number of bytes encodeJpeg() would give, or 0 when the bitmap cannot be encoded.
std::size_t jpegSize(const Bitmap& bitmap, double quality);

// The pixels of a JPEG (its EXIF orientation is not applied; see jpegExifOrientation()). Nothing for data
// that is malformed, truncated, not 8-bit RGB-convertible, or declares more than kMaxPixels pixels; the
// declared size is checked before any pixel memory is taken.
std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes);

// Width and height in pixels from a JPEG's header alone, without decoding it; nothing when the header is
// refused.
struct JpegDimensions {
    int width = 0;
    int height = 0;
};
std::optional<JpegDimensions> jpegDimensions(std::span<const std::uint8_t> bytes);

}  // namespace img
