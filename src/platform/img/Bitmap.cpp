#include "platform/img/Bitmap.h"

#include <algorithm>
#include <utility>

namespace img {

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Bitmap::Bitmap(int width, int height, std::vector<std::uint8_t> rgba) : Bitmap(width, height) {
    if (rgba.size() == pixels_.size()) {
        pixels_ = std::move(rgba);
    }
}

}  // namespace img
