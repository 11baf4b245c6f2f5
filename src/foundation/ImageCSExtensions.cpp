/*
 * Works out where and how large an image is drawn, then leaves the painting to a surface. The
 * operations that keep the aspect ratio make sure the image has an area before they divide by its
 * sides. Taking the smaller of the two side ratios fits the image inside the surface; taking the
 * larger covers it and lets the overflow fall outside. Some operations log a null result on the
 * way out, others return it silently.
 */
#include "foundation/ImageCSExtensions.h"

#include <algorithm>

#include "foundation/ImageSurface.h"
#include "foundation/Log.h"

namespace lumesca::ImageCSExtensions {
namespace {

// The upright image drawn into `rect` of a surface of `surfaceSize`; null when either has no pixels.
ui::ImagePtr drawnOnSurface(const ui::Image& image, ui::Size surfaceSize, const ui::Rect& rect) {
    const img::Bitmap bitmap = uprightBitmap(image);
    ImageSurface surface(surfaceSize.width, surfaceSize.height);
    if (bitmap.empty() || !surface.isValid()) {
        return nullptr;
    }
    surface.draw(bitmap, rect);
    return surface.makeImage();
}

// Hands its argument on unchanged, so that a return statement can log the failure and still return
// the null.
ui::ImagePtr scaledOrLogged(ui::ImagePtr scaled) {
    if (!scaled) {
        LOG_DEBUG("could not scale image");
    }
    return scaled;
}

// The image at `factor` of its size, centred on a surface of `size`.
ui::ImagePtr centredOnSurface(const ui::Image& image, ui::Size size, double factor) {
    const ui::Size own = image.size();
    const double drawnWidth = own.width * factor;
    const double drawnHeight = own.height * factor;
    // Each offset is half the difference between surface and drawn size. It turns negative when
    // the drawn side is the longer one, which cuts equal parts off both ends.
    return drawnOnSurface(
        image, size,
        {(size.width - drawnWidth) / 2, (size.height - drawnHeight) / 2, drawnWidth, drawnHeight});
}

// A NaN side counts as no area too, because comparisons with NaN are false.
bool hasArea(ui::Size size) {
    return size.width > 0 && size.height > 0;
}

}  // namespace

ui::ImagePtr imageAtRect(const ui::ImagePtr& image, const ui::Rect& rect) {
    return image ? croppedImage(*image, rect) : nullptr;
}

ui::ImagePtr imageByScalingToSize23(const ui::ImagePtr& image, ui::Size size) {
    return scaledOrLogged(image ? drawnOnSurface(*image, size, {0, 0, size.width, size.height}) : nullptr);
}

ui::ImagePtr imageByScalingToSize(const ui::ImagePtr& image, ui::Size size) {
    if (!image) {
        return nullptr;
    }
    const ui::Size own = image->size();
    // Tested before the areas, so an image without area that fits is returned itself and not null.
    if (own.width <= size.width && own.height <= size.height) {
        return image;
    }
    if (!hasArea(own) || !hasArea(size)) {
        return nullptr;
    }
    // Compares the aspect ratios to find the side that limits the size. For a size of 100x100, a
    // 400x200 image (2 against 1) becomes 100x50, and a 200x400 image (0.5 against 1) becomes
    // 50x100.
    const ui::Size fitted = own.width / own.height < size.width / size.height
                                ? ui::Size{size.height / own.height * own.width, size.height}
                                : ui::Size{size.width, own.height * size.width / own.width};
    return drawnOnSurface(*image, fitted, {0, 0, fitted.width, fitted.height});
}

ui::ImagePtr imageByScalingProportionallyToSize(const ui::ImagePtr& image, ui::Size size) {
    if (!image || !hasArea(image->size()) || !hasArea(size)) {
        return scaledOrLogged(nullptr);
    }
    const ui::Size own = image->size();
    // For 400x200 into 100x100 the ratios are 0.25 and 0.5; the smaller gives 100x50, drawn at (0,
    // 25).
    return scaledOrLogged(
        centredOnSurface(*image, size, std::min(size.width / own.width, size.height / own.height)));
}

ui::ImagePtr imageByScalingProportionallyToMinimumSize(const ui::ImagePtr& image, ui::Size size) {
    if (!image || !hasArea(image->size()) || !hasArea(size)) {
        return scaledOrLogged(nullptr);
    }
    const ui::Size own = image->size();
    // For 400x200 into 100x100 the larger ratio, 0.5, gives 200x100, drawn at (-50, 0), so 50
    // points are lost on either side.
    return scaledOrLogged(
        centredOnSurface(*image, size, std::max(size.width / own.width, size.height / own.height)));
}

ui::ImagePtr resizeImage(const ui::ImagePtr& image, ui::Size size) {
    if (!image) {
        return nullptr;
    }
    const double side = size.width;
    const ui::Size own = image->size();
    if (!hasArea(own) || (own.width <= side && own.height <= side)) {
        return image;
    }
    // A wide image fills the width, a tall or square one the height. With a side of 150, a 300x200
    // image is drawn 150x100 at y = 25.
    if (own.width > own.height) {
        const double drawnHeight = own.height * side / own.width;
        return drawnOnSurface(*image, {side, side}, {0, (side - drawnHeight) / 2, side, drawnHeight});
    }
    const double drawnWidth = own.width * side / own.height;
    return drawnOnSurface(*image, {side, side}, {(side - drawnWidth) / 2, 0, drawnWidth, side});
}

ui::ImagePtr imageWithImage_scaledToSizeWithSameAspectRatio(const ui::ImagePtr& image, ui::Size target) {
    // The photo is turned upright before it is cut, so that a portrait photo stored on its side comes out
    // as a portrait of exactly the target size instead of a sideways, partly empty one.
    if (!image || !hasArea(image->size()) || !hasArea(target)) {
        return nullptr;
    }
    const ui::Size own = image->size();
    // Redrawn even at equal size, so that the result is a new upright image here too.
    if (own == target) {
        return drawnOnSurface(*image, target, {0, 0, target.width, target.height});
    }
    const double widthRatio = target.width / own.width;
    const double heightRatio = target.height / own.height;
    const double factor = std::max(widthRatio, heightRatio);
    const ui::Size drawn{own.width * factor, own.height * factor};
    double offsetX = 0;
    double offsetY = 0;
    // The direction with the larger ratio is filled exactly and keeps offset 0; the other
    // overflows and is centred. For 400x600 to 200x200 the factor is 0.5, the drawn size 200x300
    // and offsetY -50. Equal ratios leave both offsets at 0.
    if (widthRatio > heightRatio) {
        offsetY = (target.height - drawn.height) / 2;
    } else if (widthRatio < heightRatio) {
        offsetX = (target.width - drawn.width) / 2;
    }
    return drawnOnSurface(*image, target, {offsetX, offsetY, drawn.width, drawn.height});
}

ui::ImagePtr imageWithColor_size(const ui::Color& color, ui::Size size) {
    ImageSurface surface(size.width, size.height);
    surface.fill(color);
    return surface.makeImage();
}

}  // namespace lumesca::ImageCSExtensions
