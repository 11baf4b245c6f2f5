#pragma once

#include <cstddef>

#include "foundation/Bytes.h"
#include "platform/ui/Image.h"

// Images as JPEG data for sharing.
namespace lumesca::ImageData {

// The upright picture as JPEG of at most `maxBytes` bytes: at full quality when that fits; otherwise at a
// quality lowered in a few steps, then, while that is still too long, scaled down in a bounded number of
// steps. When nothing fits, the smallest encoding made is returned and a warning is logged. Empty for an
// image without pixels.
Bytes dataRepresentation(const ui::ImagePtr& image, std::size_t maxBytes);

// A copy scaled by k = length / (width x height) in both directions, drawn from the origin; nothing when
// that size cannot be drawn.
ui::ImagePtr scaleforWeixinShareWithLenght(const ui::ImagePtr& image, std::size_t length);

}  // namespace lumesca::ImageData
