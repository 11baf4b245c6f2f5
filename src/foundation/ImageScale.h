#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

// Cutting and fitting images. Results are new upright images of scale 1; nothing (null) for an image
// without pixels.
namespace lumesca::ImageScale {

// The stored pixels inside `rect` (pixels of the bitmap as stored); nothing when the rectangle lies
// outside the bitmap.
ui::ImagePtr getSubImage(const ui::ImagePtr& image, const ui::Rect& rect);

// A surface of `size` with the image fitted inside and centred, by its bitmap's pixel size; the offsets are
// truncated to whole pixels.
ui::ImagePtr scaleToSize(const ui::ImagePtr& image, ui::Size size);

}  // namespace lumesca::ImageScale
