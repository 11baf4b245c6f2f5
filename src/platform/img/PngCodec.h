#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/img/Bitmap.h"

namespace img {

// PNG through libpng: 8-bit RGBA with straight alpha, so a bitmap comes back from decodePng() exactly.
std::optional<std::vector<std::uint8_t>> encodePng(const Bitmap& bitmap);

// The pixels of a PNG of any colour type and depth, as 8-bit sRGB RGBA. Nothing for data that is
// malformed, truncated or declares more than kMaxPixels pixels; the declared size is checked before any
// pixel memory is taken.
std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes);

// Width and height in pixels from a PNG's header alone, without decoding it, whatever kMaxPixels allows;
// nothing when the header is refused.
struct PngDimensions {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
std::optional<PngDimensions> pngDimensions(std::span<const std::uint8_t> bytes);

}  // namespace img
