#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "foundation/ImageCSExtensions.h"
#include "foundation/ImageSurface.h"
#include "platform/img/Scaling.h"

namespace lumesca::ImageCSExtensions {
namespace {

// A bounding box side that is a whole number but for rounding noise (cos 90 degrees is not quite 0) stays
// that number instead of growing a pixel.
double turnedSide(double side) {
    constexpr double kNoise = 1e-6;
    return std::ceil(side - kNoise);
}

// The source pixel at (x, y) sampled between its four neighbours, alpha-weighted, transparent outside.
img::Pixel sampleBilinear(const img::Bitmap& source, double x, double y) {
    const double left = std::floor(x - 0.5);
    const double top = std::floor(y - 0.5);
    const double fractionX = x - 0.5 - left;
    const double fractionY = y - 0.5 - top;
    std::array<double, 4> sum{};  // premultiplied red, green, blue, then alpha
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const double weight =
                (dx == 0 ? 1 - fractionX : fractionX) * (dy == 0 ? 1 - fractionY : fractionY);
            if (weight <= 0) {
                continue;
            }
            const img::Pixel pixel = source.at(static_cast<int>(left) + dx, static_cast<int>(top) + dy);
            const double alpha = pixel.a * weight;
            sum[0] += pixel.r * alpha;
            sum[1] += pixel.g * alpha;
            sum[2] += pixel.b * alpha;
            sum[3] += alpha;
        }
    }
    if (sum[3] <= 0) {
        return {};
    }
    const auto channel = [&](double premultiplied) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(premultiplied / sum[3]), 0L, 255L));
    };
    return {channel(sum[0]), channel(sum[1]), channel(sum[2]),
            static_cast<std::uint8_t>(std::clamp(std::lround(sum[3]), 0L, 255L))};
}

}  // namespace

ui::ImagePtr imageRotatedByDegrees(const ui::ImagePtr& image, double degrees) {
    if (!image || !std::isfinite(degrees)) {
        return nullptr;
    }
    const img::Bitmap bitmap = uprightBitmap(*image);
    const ui::Size own = image->size();
    if (bitmap.empty() || own.width <= 0 || own.height <= 0) {
        return nullptr;
    }
    const double radians = degrees * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    ImageSurface surface(turnedSide(std::abs(own.width * cosine) + std::abs(own.height * sine)),
                         turnedSide(std::abs(own.width * sine) + std::abs(own.height * cosine)));
    if (!surface.isValid()) {
        return nullptr;
    }
    // Each result pixel looks back, through the opposite turn, at the point of the picture it shows.
    // With y downward, turning by a positive angle turns clockwise on screen.
    img::Bitmap turned(surface.width(), surface.height());
    const double pixelsPerPointX = bitmap.width() / own.width;
    const double pixelsPerPointY = bitmap.height() / own.height;
    const double centreX = surface.width() / 2.0;
    const double centreY = surface.height() / 2.0;
    for (int y = 0; y < turned.height(); ++y) {
        for (int x = 0; x < turned.width(); ++x) {
            const double dx = x + 0.5 - centreX;
            const double dy = y + 0.5 - centreY;
            const double sourceX = (cosine * dx + sine * dy + own.width / 2) * pixelsPerPointX;
            const double sourceY = (-sine * dx + cosine * dy + own.height / 2) * pixelsPerPointY;
            turned.set(x, y, sampleBilinear(bitmap, sourceX, sourceY));
        }
    }
    return imageWithBitmap(std::move(turned));
}

ui::ImagePtr imageRotatedByRadians(const ui::ImagePtr& image, double radians) {
    return imageRotatedByDegrees(image, radians * 180.0 / std::numbers::pi);
}

ui::ImagePtr fixOrientation(const ui::ImagePtr& image) {
    if (!image || image->orientation() == img::Orientation::Up) {
        return image;
    }
    img::Bitmap upright = uprightBitmap(*image);
    if (upright.empty()) {
        return nullptr;
    }
    // Redrawn at its size in points on a surface of scale 1.
    const ui::Size own = image->size();
    const int width = static_cast<int>(own.width);
    const int height = static_cast<int>(own.height);
    if (width != upright.width() || height != upright.height()) {
        upright = img::scaled(upright, width, height);
    }
    return imageWithBitmap(std::move(upright));
}

}  // namespace lumesca::ImageCSExtensions
