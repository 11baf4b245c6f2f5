#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace img {
class Bitmap;
}

namespace ui {

// A bitmap drawn the first time its pixels are asked for, whose size is known before: a screen that names
// a picture lays it out at once and pays for its pixels only when they are read (drawn on screen, saved,
// compared). Safe from any thread: the first caller draws, any other waits for that drawing and gets the
// same bitmap.
class DeferredBitmap {
  public:
    using Draw = std::function<img::Bitmap()>;

    // `draw` must give a bitmap of width x height pixels.
    DeferredBitmap(int width, int height, Draw draw);

    int width() const { return width_; }
    int height() const { return height_; }
    // Draws on the first call; never null afterwards.
    const std::shared_ptr<const img::Bitmap>& bitmap() const;

  private:
    int width_;
    int height_;
    mutable std::once_flag drawn_;
    mutable Draw draw_;  // released once it has drawn
    mutable std::shared_ptr<const img::Bitmap> bitmap_;
};

}  // namespace ui
