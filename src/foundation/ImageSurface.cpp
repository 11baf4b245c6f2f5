#include "foundation/ImageSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/img/Scaling.h"
#include "platform/img/Transforms.h"

namespace lumesca {
namespace {

int wholePixels(double length) {
    if (!std::isfinite(length) || length <= 0 || length > img::kMaxPixels) {
        return 0;
    }
    return static_cast<int>(length);
}

// The pixel edge nearest to a coordinate, kept within a range that int arithmetic handles safely.
long surfaceEdge(double coordinate) {
    constexpr double kFarOut = 1e12;
    return std::lround(std::clamp(coordinate, -kFarOut, kFarOut));
}

std::uint8_t blendChannel(double source, double sourceAlpha, double destination, double destinationPart,
                          double alpha) {
    return static_cast<std::uint8_t>(std::lround((source * sourceAlpha + destination * destinationPart) / alpha));
}

}  // namespace

ImageSurface::ImageSurface(double width, double height) {
    const int pixelsWide = wholePixels(width);
    const int pixelsHigh = wholePixels(height);
    if (img::Bitmap::isValidSize(pixelsWide, pixelsHigh) && pixelsWide > 0 && pixelsHigh > 0) {
        bitmap_ = img::Bitmap(pixelsWide, pixelsHigh);
    }
}

void ImageSurface::fill(const ui::Color& color) {
    bitmap_.fill({color.red8(), color.green8(), color.blue8(), color.alpha8()});
}

void ImageSurface::draw(const img::Bitmap& source, const ui::Rect& rect) {
    if (!isValid() || source.empty()) {
        return;
    }
    const long left = surfaceEdge(rect.minX());
    const long right = surfaceEdge(rect.maxX());
    const long top = surfaceEdge(rect.minY());
    const long bottom = surfaceEdge(rect.maxY());
    if (right <= left || bottom <= top) {
        return;
    }
    const long visibleLeft = std::max(left, 0L);
    const long visibleRight = std::min(right, static_cast<long>(width()));
    const long visibleTop = std::max(top, 0L);
    const long visibleBottom = std::min(bottom, static_cast<long>(height()));
    if (visibleRight <= visibleLeft || visibleBottom <= visibleTop) {
        return;
    }
    // The source pixels that land on the surface, widened to whole pixels, and where they land.
    const double across = static_cast<double>(source.width()) / static_cast<double>(right - left);
    const double down = static_cast<double>(source.height()) / static_cast<double>(bottom - top);
    const int sourceLeft = std::clamp(static_cast<int>(std::floor((visibleLeft - left) * across)), 0, source.width());
    const int sourceRight =
        std::clamp(static_cast<int>(std::ceil((visibleRight - left) * across)), sourceLeft, source.width());
    const int sourceTop = std::clamp(static_cast<int>(std::floor((visibleTop - top) * down)), 0, source.height());
    const int sourceBottom =
        std::clamp(static_cast<int>(std::ceil((visibleBottom - top) * down)), sourceTop, source.height());
    if (sourceRight <= sourceLeft || sourceBottom <= sourceTop) {
        return;
    }
    const long drawnLeft = left + std::lround(sourceLeft / across);
    const long drawnRight = left + std::lround(sourceRight / across);
    const long drawnTop = top + std::lround(sourceTop / down);
    const long drawnBottom = top + std::lround(sourceBottom / down);
    if (drawnRight <= drawnLeft || drawnBottom <= drawnTop ||
        !img::Bitmap::isValidSize(drawnRight - drawnLeft, drawnBottom - drawnTop)) {
        return;
    }
    const bool whole = sourceLeft == 0 && sourceTop == 0 && sourceRight == source.width() &&
                       sourceBottom == source.height();
    img::Bitmap croppedPart;
    if (!whole) {
        croppedPart =
            img::cropped(source, sourceLeft, sourceTop, sourceRight - sourceLeft, sourceBottom - sourceTop);
    }
    const img::Bitmap& part = whole ? source : croppedPart;
    const int drawnWidth = static_cast<int>(drawnRight - drawnLeft);
    const int drawnHeight = static_cast<int>(drawnBottom - drawnTop);
    if (part.width() == drawnWidth && part.height() == drawnHeight) {
        blend(part, static_cast<int>(drawnLeft), static_cast<int>(drawnTop));
    } else {
        blend(img::scaled(part, drawnWidth, drawnHeight), static_cast<int>(drawnLeft), static_cast<int>(drawnTop));
    }
}

void ImageSurface::blend(const img::Bitmap& source, int left, int top) {
    const int firstX = std::max(0, -left);
    const int firstY = std::max(0, -top);
    const int lastX = std::min(source.width(), width() - left);
    const int lastY = std::min(source.height(), height() - top);
    for (int y = firstY; y < lastY; ++y) {
        for (int x = firstX; x < lastX; ++x) {
            const img::Pixel over = source.at(x, y);
            if (over.a == 255) {
                bitmap_.set(left + x, top + y, over);
                continue;
            }
            if (over.a == 0) {
                continue;
            }
            const img::Pixel under = bitmap_.at(left + x, top + y);
            const double sourceAlpha = over.a / 255.0;
            const double destinationPart = under.a / 255.0 * (1.0 - sourceAlpha);
            const double alpha = sourceAlpha + destinationPart;
            bitmap_.set(left + x, top + y,
                        {blendChannel(over.r, sourceAlpha, under.r, destinationPart, alpha),
                         blendChannel(over.g, sourceAlpha, under.g, destinationPart, alpha),
                         blendChannel(over.b, sourceAlpha, under.b, destinationPart, alpha),
                         static_cast<std::uint8_t>(std::lround(alpha * 255.0))});
        }
    }
}

void ImageSurface::clipToRoundedRect(double radius) {
    const double corner = std::min({radius, width() / 2.0, height() / 2.0});
    if (!isValid() || corner <= 0) {
        return;
    }
    // A pixel stays when its centre lies inside the rounded rectangle.
    const auto inside = [&](double x, double y) {
        const double nearestX = std::clamp(x, corner, width() - corner);
        const double nearestY = std::clamp(y, corner, height() - corner);
        const double dx = x - nearestX;
        const double dy = y - nearestY;
        return dx * dx + dy * dy <= corner * corner;
    };
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            if (!inside(x + 0.5, y + 0.5)) {
                bitmap_.set(x, y, {});
            }
        }
    }
}

ui::ImagePtr ImageSurface::makeImage() const {
    return imageWithBitmap(bitmap_);
}

ui::ImagePtr croppedImage(const ui::Image& image, const ui::Rect& pixels) {
    if (!image.hasBitmap() || pixels.isEmpty()) {
        return nullptr;
    }
    const long left = static_cast<long>(std::floor(std::max(pixels.minX(), 0.0)));
    const long top = static_cast<long>(std::floor(std::max(pixels.minY(), 0.0)));
    const img::Bitmap& bitmap = *image.bitmap();
    const long right = static_cast<long>(std::ceil(std::min(pixels.maxX(), static_cast<double>(bitmap.width()))));
    const long bottom =
        static_cast<long>(std::ceil(std::min(pixels.maxY(), static_cast<double>(bitmap.height()))));
    if (right <= left || bottom <= top) {
        return nullptr;
    }
    return imageWithBitmap(img::cropped(bitmap, static_cast<int>(left), static_cast<int>(top),
                                        static_cast<int>(right - left), static_cast<int>(bottom - top)));
}

img::Bitmap uprightBitmap(const ui::Image& image) {
    if (!image.hasBitmap()) {
        return {};
    }
    return img::upright(*image.bitmap(), image.orientation());
}

ui::ImagePtr imageWithBitmap(img::Bitmap bitmap) {
    if (bitmap.empty()) {
        return nullptr;
    }
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(bitmap)));
}

}  // namespace lumesca
