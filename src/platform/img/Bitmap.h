#pragma once

#include <cstdint>
#include <vector>

namespace img {

// Placeholder until the image library lands: an RGBA bitmap, 4 bytes per pixel, rows top to bottom.
class Bitmap {
  public:
    Bitmap(int width, int height);
    Bitmap(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace img
