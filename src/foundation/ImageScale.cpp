/*
 * Cuts a piece out of an image or fits a whole one, centred, into a surface; cutting works on the
 * stored pixels, fitting on the pixels turned upright.
 */
#include "foundation/ImageScale.h"

#include <algorithm>
#include <cmath>

#include "foundation/ImageSurface.h"

namespace lumesca::ImageScale {

ui::ImagePtr getSubImage(const ui::ImagePtr& image, const ui::Rect& rect) {
    return image ? croppedImage(*image, rect) : nullptr;
}

ui::ImagePtr scaleToSize(const ui::ImagePtr& image, ui::Size size) {
    if (!image) {
        return nullptr;
    }
    const img::Bitmap bitmap = uprightBitmap(*image);
    ImageSurface surface(size.width, size.height);
    if (bitmap.empty() || !surface.isValid()) {
        return nullptr;
    }
    // Single precision, as the factor was always computed.
    const float factor = std::min(static_cast<float>(size.width / bitmap.width()),
                                  static_cast<float>(size.height / bitmap.height()));
    const double drawnWidth = bitmap.width() * static_cast<double>(factor);
    const double drawnHeight = bitmap.height() * static_cast<double>(factor);
    // A 200 x 100 bitmap on a 100 x 100 surface gets factor 0.5 and is drawn 100 x 50 at (0, 25),
    // leaving the rows above and below transparent.
    surface.draw(bitmap, {std::trunc((size.width - drawnWidth) / 2),
                          std::trunc((size.height - drawnHeight) / 2), drawnWidth, drawnHeight});
    return surface.makeImage();
}

}  // namespace lumesca::ImageScale
