/*
 * Cuts, stretches and rounds images, and computes sizes that keep an aspect ratio. The size
 * calculations draw nothing and only return numbers. The drawing operations paint the upright
 * bitmap on a new surface and return what the surface makes of it. A coloured rounded rectangle is
 * built from two of them: a plain colour image is made first and then rounded like any other
 * picture.
 */
#include "foundation/ImageSTExt.h"

#include <algorithm>
#include <cmath>

#include "foundation/ImageSurface.h"

namespace lumesca::ImageSTExt {

ui::ImagePtr imageResize(const ui::ImagePtr& image, ui::Size size) {
    // Cuts a piece from the origin; the picture is not scaled.
    return image ? croppedImage(*image, {0, 0, size.width, size.height}) : nullptr;
}

ui::ImagePtr reSizeImageToSize(const ui::ImagePtr& image, ui::Size size) {
    if (!image) {
        return nullptr;
    }
    const img::Bitmap bitmap = uprightBitmap(*image);
    ImageSurface surface(size.width, size.height);
    if (bitmap.empty()) {
        return nullptr;
    }
    surface.draw(bitmap, {0, 0, size.width, size.height});
    return surface.makeImage();
}

ui::Size imageConstrainedToSize(const ui::Image& image, ui::Size size) {
    ui::Size fitted = image.size();
    if (fitted.width <= size.width && fitted.height <= size.height) {
        return fitted;
    }
    // Height is limited first, then width, starting from the size already reduced. 400x400 within
    // 100x200 becomes 200x200 and then 100x100. The second step only shrinks, so the height still
    // fits.
    if (fitted.height > size.height && fitted.height > 0) {
        fitted = {fitted.width * size.height / fitted.height, size.height};
    }
    if (fitted.width > size.width && fitted.width > 0) {
        fitted = {size.width, fitted.height * size.width / fitted.width};
    }
    return fitted;
}

ui::Size resizeToSize(const ui::Image& image, ui::Size size) {
    const ui::Size own = image.size();
    if (own.width <= 0 || own.height <= 0) {
        return own;
    }
    // Enlarges as well as shrinks: 50x20 within 100x100 has the ratios 2 and 5 and becomes 100x40.
    const double factor = std::min(size.width / own.width, size.height / own.height);
    return {own.width * factor, own.height * factor};
}

ui::ImagePtr imageWithCGSize_color(ui::Size size, const ui::Color& color) {
    ImageSurface surface(size.width, size.height);
    surface.fill(color);
    return surface.makeImage();
}

ui::ImagePtr createRoundedRectImage_size_radius(const ui::ImagePtr& image, ui::Size size, int radius) {
    if (!image) {
        return nullptr;
    }
    const img::Bitmap bitmap = uprightBitmap(*image);
    ImageSurface surface(size.width, size.height);
    if (bitmap.empty()) {
        return nullptr;
    }
    // Uses the surface's own whole-pixel size, so the picture reaches the edges that the rounding
    // then cuts.
    surface.draw(bitmap, {0, 0, static_cast<double>(surface.width()), static_cast<double>(surface.height())});
    surface.clipToRoundedRect(radius);
    return surface.makeImage();
}

ui::ImagePtr imageWithCGSize_color_radius(ui::Size size, const ui::Color& color, double radius) {
    // Converting a double outside the range of int is undefined, so the radius is first clamped to
    // a range that fits. NaN and infinity become 0, and a fraction is dropped: 7.9 gives 7.
    const int wholeRadius = std::isfinite(radius) ? static_cast<int>(std::clamp(radius, -1e9, 1e9)) : 0;
    return createRoundedRectImage_size_radius(imageWithCGSize_color(size, color), size, wholeRadius);
}

}  // namespace lumesca::ImageSTExt
