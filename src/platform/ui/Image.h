#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/img/Orientation.h"
#include "platform/ui/Geometry.h"

namespace img {
class Bitmap;
}

namespace ui {

class DeferredBitmap;
class Image;
using ImagePtr = std::shared_ptr<const Image>;

// An immutable picture: a named resource of the app or a decoded bitmap, with the scale it was made for,
// the orientation it must be turned by to show upright, and cap insets for stretching.
class Image {
  public:
    // The named image of the app. Names may carry "@2x"/"@3x" and an extension ("news_back@2x.png" and
    // "news_back" are the same image). An image that is not shipped still exists under its name, with a
    // size of zero; an empty name gives no image. A picture drawn from the app's artwork comes with the cap
    // insets its artwork gives, so a button background stretches without stretching its corners.
    static ImagePtr named(std::string_view name);
    static ImagePtr withBitmap(std::shared_ptr<const img::Bitmap> bitmap, double scale = 1.0,
                               img::Orientation orientation = img::Orientation::Up);

    // The name without scale suffix and extension; empty for bitmap images.
    const std::string& name() const { return name_; }
    // A picture drawn from the app's artwork is drawn here, on the first call from any thread.
    const std::shared_ptr<const img::Bitmap>& bitmap() const;
    // Answers without drawing.
    bool hasBitmap() const { return bitmap_ != nullptr || deferred_ != nullptr; }
    double scale() const { return scale_; }
    img::Orientation orientation() const { return orientation_; }
    const EdgeInsets& capInsets() const { return capInsets_; }

    // Size in points, upright: pixels / scale, width and height swapped for the quarter-turn orientations.
    Size size() const;

    // The same picture, stretched between these caps when drawn larger.
    ImagePtr resizable(EdgeInsets capInsets) const;
    // The older form: leftCap and topCap, with right and bottom caps of the rest less one point.
    ImagePtr stretchable(double leftCap, double topCap) const;
    ImagePtr withOrientation(img::Orientation orientation) const;

    // Strips "@2x"/"@3x" and the extension; returns the scale the name asks for (1 when none).
    static std::string canonicalName(std::string_view name, double* scale = nullptr);

  private:
    Image() = default;

    std::string name_;
    std::shared_ptr<const img::Bitmap> bitmap_;
    // Set instead of bitmap_ for a picture not drawn until its pixels are needed; copies share it.
    std::shared_ptr<const DeferredBitmap> deferred_;
    double scale_ = 1.0;
    img::Orientation orientation_ = img::Orientation::Up;
    EdgeInsets capInsets_;
};

}  // namespace ui
