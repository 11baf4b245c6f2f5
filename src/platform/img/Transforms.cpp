#include "platform/img/Transforms.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace img {
namespace {

// Where the walk over a source bitmap starts, and how far it moves for one step right and one step down
// in the result; every orientation is one such walk.
struct SourceWalk {
    int originX;
    int originY;
    int acrossX;  // source movement for one step right in the result
    int acrossY;
    int downX;  // source movement for one step down in the result
    int downY;
};

SourceWalk walkFor(Orientation orientation, int width, int height) {
    const int lastX = width - 1;
    const int lastY = height - 1;
    switch (orientation) {
        case Orientation::Up:
            return {0, 0, 1, 0, 0, 1};
        case Orientation::UpMirrored:
            return {lastX, 0, -1, 0, 0, 1};
        case Orientation::Down:
            return {lastX, lastY, -1, 0, 0, -1};
        case Orientation::DownMirrored:
            return {0, lastY, 1, 0, 0, -1};
        case Orientation::Right:  // turn clockwise: the source's left column becomes the top row
            return {0, lastY, 0, -1, 1, 0};
        case Orientation::Left:  // turn anticlockwise: the source's right column becomes the top row
            return {lastX, 0, 0, 1, -1, 0};
        case Orientation::LeftMirrored:  // transpose
            return {0, 0, 0, 1, 1, 0};
        case Orientation::RightMirrored:  // transverse
            return {lastX, lastY, 0, -1, -1, 0};
    }
    return {0, 0, 1, 0, 0, 1};
}

}  // namespace

Bitmap cropped(const Bitmap& source, int x, int y, int width, int height) {
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, source.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, source.height());
    if (right <= left || bottom <= top) {
        return {};
    }
    Bitmap result(static_cast<int>(right - left), static_cast<int>(bottom - top));
    const std::size_t skipped = static_cast<std::size_t>(left) * Bitmap::kBytesPerPixel;
    for (int row = 0; row < result.height(); ++row) {
        const auto from = source.row(static_cast<int>(top) + row).subspan(skipped, result.rowBytes());
        std::copy(from.begin(), from.end(), result.row(row).begin());
    }
    return result;
}

Bitmap upright(const Bitmap& source, Orientation orientation) {
    if (source.empty() || orientation == Orientation::Up) {
        return source;
    }
    const bool swapped = swapsAxes(orientation);
    Bitmap result(swapped ? source.height() : source.width(), swapped ? source.width() : source.height());
    const SourceWalk walk = walkFor(orientation, source.width(), source.height());
    const auto pixelOffset = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
        return (y * source.width() + x) * Bitmap::kBytesPerPixel;
    };
    const std::ptrdiff_t across = pixelOffset(walk.acrossX, walk.acrossY);
    const std::ptrdiff_t down = pixelOffset(walk.downX, walk.downY);
    const std::uint8_t* const from = source.pixels().data();
    std::uint8_t* to = result.pixels().data();
    std::ptrdiff_t rowStart = pixelOffset(walk.originX, walk.originY);
    for (int y = 0; y < result.height(); ++y, rowStart += down) {
        std::ptrdiff_t at = rowStart;
        for (int x = 0; x < result.width(); ++x, at += across, to += Bitmap::kBytesPerPixel) {
            std::memcpy(to, from + at, Bitmap::kBytesPerPixel);
        }
    }
    return result;
}

}  // namespace img
