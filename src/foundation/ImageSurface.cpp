/*
 * Draws bitmaps onto a pixel surface and turns the result into an image. A surface is built,
 * filled or drawn on, clipped if round corners are wanted, and read out last, since later drawing
 * would cover the cleared corners again. Drawing rounds the target to pixel edges, cuts out the
 * source part that shows, then scales that part or samples it directly; both ways end in the same
 * per-pixel blending. The free functions at the end lead from images to bitmaps and back.
 */
#include "foundation/ImageSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/img/Scaling.h"
#include "platform/img/Transforms.h"

namespace lumesca {
namespace {

// Gives 0 for a length that cannot be used, which leaves the surface invalid. The range is tested
// before the cast because converting NaN or a value too large for int is undefined. A length of
// 0.7 passes the test but still truncates to 0.
int wholePixels(double length) {
    if (!std::isfinite(length) || length <= 0 || length > img::kMaxPixels) {
        return 0;
    }
    return static_cast<int>(length);
}

// The pixel edge nearest to a coordinate, kept within a range that int arithmetic handles safely.
long surfaceEdge(double coordinate) {
    // Rounding a value that does not fit a long has no defined result, so far-off coordinates are
    // pulled in first.
    constexpr double kFarOut = 1e12;
    return std::lround(std::clamp(coordinate, -kFarOut, kFarOut));
}

// A part of a surface drawn at a valid size lies within this many pixels of it.
constexpr long kMaxSurfaceOffset = img::kMaxPixels;
// How much larger than what shows the scaled part may be; beyond that it is sampled instead.
constexpr long kMostPartPerVisiblePixel = 4;
// A flat allowance so that small visible areas are still scaled smoothly: with 10 visible pixels,
// a part of up to 4 * 10 + 4096 = 4136 pixels is scaled.
constexpr long kSmallPart = 4096;

// Weighs both colours by their share of the result, then divides by the total alpha because the
// bitmap stores colours not multiplied by alpha. `alpha` must be above 0.
std::uint8_t blendChannel(double source, double sourceAlpha, double destination, double destinationPart,
                          double alpha) {
    return static_cast<std::uint8_t>(
        std::lround((source * sourceAlpha + destination * destinationPart) / alpha));
}

}  // namespace

ImageSurface::ImageSurface(double width, double height) {
    const int pixelsWide = wholePixels(width);
    const int pixelsHigh = wholePixels(height);
    if (img::Bitmap::isValidSize(pixelsWide, pixelsHigh) && pixelsWide > 0 && pixelsHigh > 0) {
        // For a refused size the bitmap stays empty, which is what isValid() tests.
        bitmap_ = img::Bitmap(pixelsWide, pixelsHigh);
    }
}

void ImageSurface::fill(const ui::Color& color) {
    bitmap_.fill({color.red8(), color.green8(), color.blue8(), color.alpha8()});
}

void ImageSurface::draw(const img::Bitmap& source, const ui::Rect& rect) {
    // Non-finite edges must be turned away here: clamping does not remove a NaN, and it cannot be
    // rounded to a pixel edge.
    if (!isValid() || source.empty() || !std::isfinite(rect.minX()) || !std::isfinite(rect.minY()) ||
        !std::isfinite(rect.maxX()) || !std::isfinite(rect.maxY())) {
        return;
    }
    // Edges are rounded, not the width: a rectangle from 0.4 to 10.6 covers pixels 0 to 11, and
    // rectangles that share an edge still meet without a gap.
    const PixelBox drawn{surfaceEdge(rect.minX()), surfaceEdge(rect.minY()), surfaceEdge(rect.maxX()),
                         surfaceEdge(rect.maxY())};
    const PixelBox visible{std::max(drawn.left, 0L), std::max(drawn.top, 0L),
                           std::min(drawn.right, static_cast<long>(width())),
                           std::min(drawn.bottom, static_cast<long>(height()))};
    // A very thin rectangle can round to no pixels at all. Leaving here also keeps the divisions
    // by the drawn width and height below from dividing by zero.
    if (drawn.isEmpty() || visible.isEmpty()) {
        return;
    }
    // The source pixels that land on the surface, widened to whole pixels, and where they land.
    const double across = static_cast<double>(source.width()) / static_cast<double>(drawn.width());
    const double down = static_cast<double>(source.height()) / static_cast<double>(drawn.height());
    // A source 10 wide drawn from -45 to 55 on a surface 50 wide has 0.1 source pixels per surface
    // pixel. Columns 4.5 to 9.5 show, widened to 4 to 10.
    const int sourceLeft =
        std::clamp(static_cast<int>(std::floor((visible.left - drawn.left) * across)), 0, source.width());
    const int sourceRight = std::clamp(static_cast<int>(std::ceil((visible.right - drawn.left) * across)),
                                       sourceLeft, source.width());
    const int sourceTop =
        std::clamp(static_cast<int>(std::floor((visible.top - drawn.top) * down)), 0, source.height());
    const int sourceBottom = std::clamp(static_cast<int>(std::ceil((visible.bottom - drawn.top) * down)),
                                        sourceTop, source.height());
    // The widened source part mapped back to surface pixels. In the example above, columns 4 to 10
    // land on -5 to 55, so the part may overhang the surface; blend() cuts that off.
    const PixelBox part{
        drawn.left + std::lround(sourceLeft / across), drawn.top + std::lround(sourceTop / down),
        drawn.left + std::lround(sourceRight / across), drawn.top + std::lround(sourceBottom / down)};
    // One source pixel stretched to 10000 x 10000 over a 100 x 100 surface would need 100,000,000
    // scaled pixels against a limit of 4 * 10000 + 4096 = 44096, so it is sampled.
    if (part.isEmpty() || !img::Bitmap::isValidSize(part.width(), part.height()) ||
        part.width() * part.height() >
            kMostPartPerVisiblePixel * visible.width() * visible.height() + kSmallPart) {
        // A few source pixels blown up far beyond the surface: each visible pixel takes its nearest one
        // rather than scaling the whole of them.
        drawNearest(source, drawn, visible);
        return;
    }
    const bool whole =
        sourceLeft == 0 && sourceTop == 0 && sourceRight == source.width() && sourceBottom == source.height();
    // Declared outside the branch because `pixels` may refer to it until the end of the method. It
    // stays empty when the whole source is used, which saves a copy.
    img::Bitmap croppedPart;
    if (!whole) {
        croppedPart =
            img::cropped(source, sourceLeft, sourceTop, sourceRight - sourceLeft, sourceBottom - sourceTop);
    }
    const img::Bitmap& pixels = whole ? source : croppedPart;
    const int partWidth = static_cast<int>(part.width());
    const int partHeight = static_cast<int>(part.height());
    const int partLeft = static_cast<int>(std::clamp(part.left, -kMaxSurfaceOffset, kMaxSurfaceOffset));
    const int partTop = static_cast<int>(std::clamp(part.top, -kMaxSurfaceOffset, kMaxSurfaceOffset));
    // At equal size the pixels are blended as they are, without passing through the scaler.
    if (pixels.width() == partWidth && pixels.height() == partHeight) {
        blend(pixels, partLeft, partTop);
    } else {
        blend(img::scaled(pixels, partWidth, partHeight), partLeft, partTop);
    }
}

void ImageSurface::drawNearest(const img::Bitmap& source, const PixelBox& drawn, const PixelBox& visible) {
    const double across = static_cast<double>(source.width()) / static_cast<double>(drawn.width());
    const double down = static_cast<double>(source.height()) / static_cast<double>(drawn.height());
    for (long y = visible.top; y < visible.bottom; ++y) {
        // Samples at the pixel's centre. Two source rows over four surface rows give 0.25, 0.75,
        // 1.25 and 1.75, hence rows 0, 0, 1 and 1. The clamp guards the last row against
        // floating-point error.
        const int sourceY = std::clamp(static_cast<int>((static_cast<double>(y - drawn.top) + 0.5) * down), 0,
                                       source.height() - 1);
        for (long x = visible.left; x < visible.right; ++x) {
            const int sourceX =
                std::clamp(static_cast<int>((static_cast<double>(x - drawn.left) + 0.5) * across), 0,
                           source.width() - 1);
            blendPixel(static_cast<int>(x), static_cast<int>(y), source.at(sourceX, sourceY));
        }
    }
}

void ImageSurface::blend(const img::Bitmap& source, int left, int top) {
    // The loop bounds are in source pixels and keep each target on the surface: with `left` at -3
    // the first column used is 3, which lands on 0; with `left` at 45 on a surface 50 wide, at
    // most 5 columns are used.
    const int firstX = std::max(0, -left);
    const int firstY = std::max(0, -top);
    const int lastX = std::min(source.width(), width() - left);
    const int lastY = std::min(source.height(), height() - top);
    for (int y = firstY; y < lastY; ++y) {
        for (int x = firstX; x < lastX; ++x) {
            blendPixel(left + x, top + y, source.at(x, y));
        }
    }
}

void ImageSurface::blendPixel(int x, int y, img::Pixel over) {
    // Opaque pixels simply replace what is there. Fully transparent ones change nothing, and
    // leaving early for them guarantees a non-zero `alpha` for the division in blendChannel().
    if (over.a == 255) {
        bitmap_.set(x, y, over);
        return;
    }
    if (over.a == 0) {
        return;
    }
    const img::Pixel under = bitmap_.at(x, y);
    const double sourceAlpha = over.a / 255.0;
    // What is below shows only through the part the source leaves open. White at alpha 51 (0.2)
    // over opaque black gives grey 51 at alpha 255; over a transparent pixel the source keeps its
    // own colour and alpha.
    const double destinationPart = under.a / 255.0 * (1.0 - sourceAlpha);
    const double alpha = sourceAlpha + destinationPart;
    bitmap_.set(x, y,
                {blendChannel(over.r, sourceAlpha, under.r, destinationPart, alpha),
                 blendChannel(over.g, sourceAlpha, under.g, destinationPart, alpha),
                 blendChannel(over.b, sourceAlpha, under.b, destinationPart, alpha),
                 static_cast<std::uint8_t>(std::lround(alpha * 255.0))});
}

void ImageSurface::clipToRoundedRect(double radius) {
    // Capped at half the shorter side, so a radius of 80 on a 100 x 40 surface becomes 20. The
    // clamps below rely on this: their lower bound must not exceed the upper one.
    const double corner = std::min({radius, width() / 2.0, height() / 2.0});
    if (!isValid() || corner <= 0) {
        return;
    }
    // A pixel stays when its centre lies inside the rounded rectangle.
    const auto inside = [&](double x, double y) {
        // Measures the distance to the rectangle inset by `corner`. With a corner of 10, pixel (2,
        // 2) is 7.5 away on both axes, 112.5 > 100, and is cleared; pixel (3, 3) gives 84.5 and
        // stays.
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
    // Hands over a copy, so the surface keeps its pixels and can be drawn on further.
    return imageWithBitmap(bitmap_);
}

ui::ImagePtr croppedImage(const ui::Image& image, const ui::Rect& pixels) {
    if (!image.hasBitmap() || pixels.isEmpty()) {
        return nullptr;
    }
    // Rounds outward so that partly covered pixels are included: x from 1.4 to 3.6 takes columns 1
    // up to 4, three in all.
    const long left = static_cast<long>(std::floor(std::max(pixels.minX(), 0.0)));
    const long top = static_cast<long>(std::floor(std::max(pixels.minY(), 0.0)));
    const img::Bitmap& bitmap = *image.bitmap();
    const long right =
        static_cast<long>(std::ceil(std::min(pixels.maxX(), static_cast<double>(bitmap.width()))));
    const long bottom =
        static_cast<long>(std::ceil(std::min(pixels.maxY(), static_cast<double>(bitmap.height()))));
    // Also catches a rectangle beyond the bitmap: starting at 120 on a bitmap 100 wide, `left` is
    // 120 while `right` is held at 100.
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
