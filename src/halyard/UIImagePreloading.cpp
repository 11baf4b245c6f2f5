/*
 * Redraws images at the screen's scale ahead of display and converts pixel sizes to points.
 */
#include "halyard/UIImagePreloading.h"

#include <cmath>
#include <memory>

#include "halyard/IMImageHelpers.h"
#include "platform/img/Scaling.h"
#include "platform/img/Transforms.h"
#include "platform/ui/Screen.h"

namespace halyard::UIImagePreloading {

ui::ImagePtr preloadedImage(const ui::ImagePtr& image) {
    if (!image || !image->hasBitmap()) {
        return nullptr;
    }
    const double scale = ui::Screen::main().scale();
    const ui::Size size = image->size();
    // Rounded, not cut off: 33.3 points at scale 3 make 99.9, so 100 pixels rather than 99.
    const auto width = static_cast<int>(std::lround(size.width * scale));
    const auto height = static_cast<int>(std::lround(size.height * scale));
    img::Bitmap drawn = img::scaled(img::upright(*image->bitmap(), image->orientation()), width, height);
    if (drawn.empty()) {
        return nullptr;
    }
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(drawn)), scale);
}

void tgPreload(const ui::ImagePtr& image) {
    const double scale = ui::Screen::main().scale();
    // The result is dropped on purpose; only the drawing matters.
    [[maybe_unused]] const auto drawn = IMScaleImageToSize(image, scale, scale);
}

ui::Size screenSize(const ui::Image& image) {
    const ui::Size size = image.size();
    // A tolerance stands in for equality, as the scale is a floating-point number.
    if (std::abs(image.scale() - 1.0) >= 1.1920929e-7) {
        return size;
    }
    // The divisor is 2 even on a screen of scale 3: 300 x 200 becomes 150 x 100.
    const double divisor = ui::Screen::main().scale() > 1.5 ? 2.0 : 1.0;
    return {size.width / divisor, size.height / divisor};
}

}  // namespace halyard::UIImagePreloading
