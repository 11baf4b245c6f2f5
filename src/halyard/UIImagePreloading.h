#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

// The kit's image category: redrawing a picture ahead of its first display, and its size in screen points.
// Nothing in the app calls these; they are kept with the kit's other image helpers.
namespace halyard::UIImagePreloading {

// The picture redrawn at its own size (upright) into a bitmap at the screen's scale, transparency kept.
// Null for an image without pixels.
ui::ImagePtr preloadedImage(const ui::ImagePtr& image);

// Draws the picture into a 1 x 1 opaque bitmap at the screen's scale and drops it: decodes it ahead of use.
void tgPreload(const ui::ImagePtr& image);

// An image of scale 1 counts in pixels: halved on a screen whose scale is above 1.5. Any other image is
// already in points.
ui::Size screenSize(const ui::Image& image);

}  // namespace halyard::UIImagePreloading
