#pragma once

#include "foundation/Bytes.h"
#include "platform/ui/Image.h"

// Images made into data, upright.
namespace lumesca::DataImage {

// The image redrawn upright (ImageCSExtensions::fixOrientation).
ui::ImagePtr fixOrientation(const ui::ImagePtr& image);
// PNG of the upright image; empty for an image without pixels.
Bytes dataWithPngImage(const ui::ImagePtr& image);
// The image through JPEG at quality 0.2, turned upright, and as JPEG at quality 0.2 again; empty for an
// image without pixels.
Bytes dataWithImage(const ui::ImagePtr& image);

}  // namespace lumesca::DataImage
