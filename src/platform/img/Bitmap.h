#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace img {

// One pixel: 8-bit red, green, blue and straight (not premultiplied) alpha.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// The largest bitmap, in pixels, that may exist: 8192 x 8192 (256 MiB of RGBA). Anything larger, whether
// asked for by code or declared by a file, is refused before memory is taken for it.
inline constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;

// An RGBA bitmap: 4 bytes per pixel in the order red, green, blue, alpha, with straight alpha, rows top to
// bottom, tightly packed (a row is width * 4 bytes). A bitmap is either empty (0 x 0, no pixels) or has a
// positive width and height of at most kMaxPixels pixels; sizes that break this give an empty bitmap.
class Bitmap {
  public:
    static constexpr int kBytesPerPixel = 4;

    Bitmap() = default;
    // Fully transparent black.
    Bitmap(int width, int height);
    // Every pixel `pixel`, written once (no clearing first).
    static Bitmap filled(int width, int height, Pixel pixel);
    // Takes `rgba` as the pixels; it must hold exactly width * height * 4 bytes, or the bitmap is empty.
    Bitmap(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    std::size_t rowBytes() const { return static_cast<std::size_t>(width_) * kBytesPerPixel; }

    std::span<const std::uint8_t> pixels() const { return pixels_; }
    std::span<std::uint8_t> pixels() { return pixels_; }
    // The bytes of row y; empty outside the bitmap.
    std::span<const std::uint8_t> row(int y) const;
    std::span<std::uint8_t> row(int y);

    // Outside the bitmap, at() reads transparent black and set() does nothing.
    Pixel at(int x, int y) const;
    void set(int x, int y, Pixel pixel);
    void fill(Pixel pixel);

    // True when every pixel has alpha 255 (an empty bitmap is opaque).
    bool isOpaque() const;

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

    // Whether a bitmap of this size may exist.
    static bool isValidSize(std::int64_t width, std::int64_t height);

  private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t offset(int x, int y) const {
        return static_cast<std::size_t>(y) * rowBytes() + x * kBytesPerPixel;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace img
