#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/img/Bitmap.h"
#include "platform/img/Orientation.h"

namespace img {

// A decoded picture as stored, with the orientation it must be shown in (see upright()).
struct DecodedImage {
    Bitmap bitmap;
    Orientation orientation = Orientation::Up;
};

// Decodes JPEG or PNG data, told apart by their signatures. A JPEG's orientation comes from its EXIF
// block; a PNG is always Up. Nothing for any other data, or data that is malformed, truncated or too large
// (CMYK JPEGs included: turning them into RGB needs colour management, which the codec does not do).
// Like every operation of img, it keeps no state and may run on any thread.
std::optional<DecodedImage> decode(std::span<const std::uint8_t> bytes);

}  // namespace img
