/*
 * Computes a size that fits given limits and redraws a picture at a given size without alpha. The
 * two functions are independent: the fitted size can be passed on to the scaler, which rounds its
 * sides to whole pixels.
 */
#include "halyard/IMImageHelpers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/img/Scaling.h"
#include "platform/img/Transforms.h"

namespace halyard {

ui::Size IMFitSizeToMax(double width, double height, double maxWidth, double maxHeight) {
    width = std::max(width, 1.0);
    height = std::max(height, 1.0);
    if (width > maxWidth) {
        height = std::floor(static_cast<float>(height * maxWidth / width));
        width = maxWidth;
    }
    // Tests the height the width step left, so both limits hold: 1000 x 3000 into 800 x 800
    // becomes 800 x 2400, then 266 x 800.
    if (height > maxHeight) {
        width = std::floor(static_cast<float>(width * maxHeight / height));
        height = maxHeight;
    }
    return {width, height};
}

ui::ImagePtr IMScaleImageToSize(const ui::ImagePtr& image, double width, double height) {
    if (!image || !image->hasBitmap()) {
        return nullptr;
    }
    const auto pixelWidth = static_cast<std::int64_t>(std::lround(width));
    const auto pixelHeight = static_cast<std::int64_t>(std::lround(height));
    // Checked while still 64 bits wide, before the sides are narrowed to int.
    if (!img::Bitmap::isValidSize(pixelWidth, pixelHeight)) {
        return nullptr;
    }
    img::Bitmap drawn = img::scaled(img::upright(*image->bitmap(), image->orientation()),
                                    static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
    if (drawn.empty()) {
        return nullptr;
    }
    // An opaque context keeps the colour the source leaves over black and drops its alpha.
    auto pixels = drawn.pixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += img::Bitmap::kBytesPerPixel) {
        const unsigned alpha = pixels[i + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 100.
            pixels[i + channel] = static_cast<std::uint8_t>((pixels[i + channel] * alpha + 127) / 255);
        }
        pixels[i + 3] = 255;
    }
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(drawn)), 1.0);
}

}  // namespace halyard
