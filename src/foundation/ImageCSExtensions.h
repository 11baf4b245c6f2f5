#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

// Scaling, cutting, turning, uprighting and loading images. Image results are new upright images of
// scale 1 (one point is one pixel), unless an operation says it returns the image itself; nothing (null)
// for an image without pixels or a size no bitmap may have. Sizes of images are their upright sizes in
// points.
namespace lumesca::ImageCSExtensions {

// The stored pixels inside `rect` (pixels of the bitmap as stored); nothing outside the bitmap.
ui::ImagePtr imageAtRect(const ui::ImagePtr& image, const ui::Rect& rect);

// The image stretched to exactly `size`; logs "could not scale image" when that gives nothing.
ui::ImagePtr imageByScalingToSize23(const ui::ImagePtr& image, ui::Size size);
// The image itself when it fits within `size`; otherwise the image at the largest size of its aspect ratio
// that fits, on a surface of that size.
ui::ImagePtr imageByScalingToSize(const ui::ImagePtr& image, ui::Size size);
// Aspect fit: a surface of `size` with the image inside it, centred. Logs "could not scale image" when that
// gives nothing.
ui::ImagePtr imageByScalingProportionallyToSize(const ui::ImagePtr& image, ui::Size size);
// Aspect fill: a surface of `size` covered by the image, centred, the overflow cut off. Logs "could not
// scale image" when that gives nothing.
ui::ImagePtr imageByScalingProportionallyToMinimumSize(const ui::ImagePtr& image, ui::Size size);
// Only the width s of `size` counts: the image itself when it has no area or fits within s x s; otherwise
// an s x s surface with the image fitted inside and centred.
ui::ImagePtr resizeImage(const ui::ImagePtr& image, ui::Size size);

// The photo turned upright, scaled to cover `target` with its aspect ratio kept, centred and cut to exactly
// `target` (truncated to whole pixels), whatever its orientation.
ui::ImagePtr imageWithImage_scaledToSizeWithSameAspectRatio(const ui::ImagePtr& image, ui::Size target);

// `size` pixels of one colour.
ui::ImagePtr imageWithColor_size(const ui::Color& color, ui::Size size);

// The image turned clockwise (as seen on screen) by the angle about its centre, on a surface as large as
// the turned image's bounding box.
ui::ImagePtr imageRotatedByDegrees(const ui::ImagePtr& image, double degrees);
ui::ImagePtr imageRotatedByRadians(const ui::ImagePtr& image, double radians);

// The image redrawn upright at its size; an image already upright is returned itself.
ui::ImagePtr fixOrientation(const ui::ImagePtr& image);

// The image in the file of that name in the app's resource folder; nothing when there is no such file or
// it is not a picture.
ui::ImagePtr newImageFromResource(std::string_view fileName);
// The named image, stretchable with a left cap of half its width and a top cap of half its height in whole
// points; nothing for no name.
ui::ImagePtr streImageNamed(std::optional<std::string_view> name);
// The named image, stretchable with the given caps; nothing for no name.
ui::ImagePtr streImageNamed_capX_capY(std::optional<std::string_view> name, int capX, int capY);

}  // namespace lumesca::ImageCSExtensions
