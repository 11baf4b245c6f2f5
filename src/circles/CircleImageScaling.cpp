/*
 * Redraws a picture to a given width, refusing sizes that would make the division or the result
 * meaningless.
 */
#include "circles/CircleImageScaling.h"

#include "foundation/ImageCSExtensions.h"

namespace lumesca {

ui::ImagePtr compressImage_toTargetWidth(const ui::ImagePtr& image, double width) {
    if (!image || width <= 0) {
        return nullptr;
    }
    const auto size = image->size();
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    // 400 by 300 at width 200 gives height 300 * 200 / 400 = 150.
    return ImageCSExtensions::imageByScalingToSize23(image, {width, size.height * width / size.width});
}

}  // namespace lumesca
