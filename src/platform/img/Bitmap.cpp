/*
 * Creates, reads and changes bitmaps stored as one packed vector of RGBA bytes. Creation with
 * dimensions goes through a shared size check first, and a refused size leaves the result 0 x 0
 * without pixels. Row and pixel access compare coordinates with the stored width and height before
 * computing a byte offset. Filling, at creation or later, shares one helper that lays out a single
 * row to be copied down the bitmap.
 */
#include "platform/img/Bitmap.h"

#include <algorithm>
#include <array>

namespace img {
namespace {

// One row of `width` pixels, all `pixel`.
std::vector<std::uint8_t> bitmapPatternRow(Pixel pixel, std::size_t width) {
    // The order here must match the byte order that at() and set() use.
    const std::array<std::uint8_t, Bitmap::kBytesPerPixel> bytes{pixel.r, pixel.g, pixel.b, pixel.a};
    std::vector<std::uint8_t> row;
    row.reserve(width * bytes.size());
    for (std::size_t x = 0; x < width; ++x) {
        row.insert(row.end(), bytes.begin(), bytes.end());
    }
    return row;
}

}  // namespace

bool Bitmap::isValidSize(std::int64_t width, std::int64_t height) {
    // Each side is bounded before the product is formed, so the multiplication cannot overflow:
    // two sides of 2^26 give at most 2^52. 8192 x 8192 passes with exactly 2^26 pixels, while 8193
    // x 8192 is refused.
    return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels &&
           width * height <= kMaxPixels;
}

Bitmap::Bitmap(int width, int height) {
    // Negative sizes are turned away here, before the casts below could make them huge unsigned
    // numbers.
    if (isValidSize(width, height)) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel,
                       0);
    }
}

Bitmap Bitmap::filled(int width, int height, Pixel pixel) {
    Bitmap bitmap;
    if (!isValidSize(width, height)) {
        return bitmap;
    }
    bitmap.width_ = width;
    bitmap.height_ = height;
    // rowBytes() reads the bitmap's own width, so the width has to be stored before this line.
    const std::size_t size = static_cast<std::size_t>(height) * bitmap.rowBytes();
    // When all four bytes agree, the pixel pattern is one repeated byte and a single assign does
    // the work. Opaque white (255, 255, 255, 255) takes this path; opaque black (0, 0, 0, 255)
    // does not.
    if (pixel.r == pixel.g && pixel.g == pixel.b && pixel.b == pixel.a) {
        bitmap.pixels_.assign(size, pixel.r);
        return bitmap;
    }
    // Reserved, then appended row by row: the bytes are written once, never cleared first.
    const auto row = bitmapPatternRow(pixel, static_cast<std::size_t>(width));
    bitmap.pixels_.reserve(size);
    for (int y = 0; y < height; ++y) {
        bitmap.pixels_.insert(bitmap.pixels_.end(), row.begin(), row.end());
    }
    return bitmap;
}

Bitmap::Bitmap(int width, int height, std::vector<std::uint8_t> rgba) {
    // A 2 x 3 bitmap needs exactly 24 bytes; with 23 or 25 the vector is not taken over. The size
    // check runs first, so the product is only formed from valid sides.
    if (isValidSize(width, height) &&
        rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel) {
        width_ = width;
        height_ = height;
        pixels_ = std::move(rgba);
    }
}

std::span<const std::uint8_t> Bitmap::row(int y) const {
    if (y < 0 || y >= height_) {
        return {};
    }
    // With a width of 3, a row is 12 bytes and row 2 covers bytes 24 to 35.
    return std::span(pixels_).subspan(static_cast<std::size_t>(y) * rowBytes(), rowBytes());
}

std::span<std::uint8_t> Bitmap::row(int y) {
    if (y < 0 || y >= height_) {
        return {};
    }
    return std::span(pixels_).subspan(static_cast<std::size_t>(y) * rowBytes(), rowBytes());
}

Pixel Bitmap::at(int x, int y) const {
    if (!contains(x, y)) {
        return {};
    }
    // In a bitmap 10 wide, pixel (3, 2) starts at byte 2 * 40 + 3 * 4 = 92.
    const std::uint8_t* p = pixels_.data() + offset(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::set(int x, int y, Pixel pixel) {
    if (!contains(x, y)) {
        return;
    }
    std::uint8_t* p = pixels_.data() + offset(x, y);
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

void Bitmap::fill(Pixel pixel) {
    if (empty()) {
        return;
    }
    // A row at a time: whole-row copies run far faster than byte stores.
    const auto row = bitmapPatternRow(pixel, static_cast<std::size_t>(width_));
    for (int y = 0; y < height_; ++y) {
        std::copy(row.begin(), row.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(y * rowBytes()));
    }
}

bool Bitmap::isOpaque() const {
    // ANDs whole pixels a block at a time, which vectorises, and looks at the alpha byte once per block.
    constexpr std::size_t kPixelsPerBlock = 4096;
    const std::uint8_t* data = pixels_.data();
    const std::size_t count = pixels_.size() / kBytesPerPixel;
    for (std::size_t start = 0; start < count; start += kPixelsPerBlock) {
        // The last block may be shorter: 5000 pixels are read as blocks of 4096 and 904.
        const std::size_t end = std::min(count, start + kPixelsPerBlock);
        std::array<std::uint8_t, kBytesPerPixel> all{255, 255, 255, 255};
        for (std::size_t i = start; i < end; ++i) {
            for (std::size_t channel = 0; channel < kBytesPerPixel; ++channel) {
                // A byte of the result stays 255 only while each value folded in is 255. An alpha
                // of 254 clears a bit that no later pixel can set again.
                all[channel] &= data[i * kBytesPerPixel + channel];
            }
        }
        // Colour bytes are folded in as well, but only alpha decides. The scan ends after the
        // first block holding a pixel that is not opaque.
        if (all[3] != 255) {
            return false;
        }
    }
    return true;
}

}  // namespace img
