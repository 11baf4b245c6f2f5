#pragma once

#include "platform/img/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace lumesca {

// Where the image utilities draw: an RGBA bitmap of whole pixels at scale 1 (one point of a result is one
// pixel), drawn over with source-over blending. Top-left origin, y downward. For foundation's sources only.
class ImageSurface {
  public:
    // Transparent; sizes are truncated to whole pixels. A size no bitmap may have gives an invalid surface.
    ImageSurface(double width, double height);

    bool isValid() const { return !bitmap_.empty(); }
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }

    void fill(const ui::Color& color);
    // `source` stretched over `rect`, whose edges are rounded to whole pixels; only the part that falls on
    // the surface is scaled, so drawing far larger than the surface costs no more than the surface.
    void draw(const img::Bitmap& source, const ui::Rect& rect);
    // Clears what lies outside the surface's rectangle with its corners rounded by `radius`.
    void clipToRoundedRect(double radius);

    const img::Bitmap& bitmap() const { return bitmap_; }
    // The drawing as a new upright image of scale 1; null for an invalid surface.
    ui::ImagePtr makeImage() const;

  private:
    // Pixel edges: left and top inside, right and bottom outside.
    struct PixelBox {
        long left = 0;
        long top = 0;
        long right = 0;
        long bottom = 0;
        long width() const { return right - left; }
        long height() const { return bottom - top; }
        bool isEmpty() const { return right <= left || bottom <= top; }
    };

    void drawNearest(const img::Bitmap& source, const PixelBox& drawn, const PixelBox& visible);
    void blend(const img::Bitmap& source, int left, int top);
    void blendPixel(int x, int y, img::Pixel over);

    img::Bitmap bitmap_;
};

// The part of the image's stored pixels (its orientation not applied) inside `pixels`, widened to whole
// pixels and cut to the bitmap; null when nothing of it lies on the bitmap.
ui::ImagePtr croppedImage(const ui::Image& image, const ui::Rect& pixels);
// The image's pixels turned upright (its orientation applied); empty for an image without pixels.
img::Bitmap uprightBitmap(const ui::Image& image);
// A new upright image of scale 1 holding the bitmap; null for an empty bitmap.
ui::ImagePtr imageWithBitmap(img::Bitmap bitmap);

}  // namespace lumesca
