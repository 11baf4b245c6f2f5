#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

// Sizing, solid-colour and rounded images. Image results are new upright images of scale 1; nothing (null)
// for an image without pixels or a size no bitmap may have.
namespace lumesca::ImageSTExt {

// The stored pixels from (0, 0), `size` wide and high.
ui::ImagePtr imageResize(const ui::ImagePtr& image, ui::Size size);
// The image stretched to exactly `size`.
ui::ImagePtr reSizeImageToSize(const ui::ImagePtr& image, ui::Size size);

// The image's size when it fits within `size`; otherwise the largest size of its aspect ratio within it,
// limited first by the height, then by the width.
ui::Size imageConstrainedToSize(const ui::Image& image, ui::Size size);
// The image's size times the smaller of the two ratios to `size` (may enlarge).
ui::Size resizeToSize(const ui::Image& image, ui::Size size);

// `size` pixels of one colour.
ui::ImagePtr imageWithCGSize_color(ui::Size size, const ui::Color& color);
// The image stretched over a surface of `size`, its corners cut round by `radius` pixels.
ui::ImagePtr createRoundedRectImage_size_radius(const ui::ImagePtr& image, ui::Size size, int radius);
// A coloured rectangle with round corners (the radius truncated to whole pixels).
ui::ImagePtr imageWithCGSize_color_radius(ui::Size size, const ui::Color& color, double radius);

}  // namespace lumesca::ImageSTExt
