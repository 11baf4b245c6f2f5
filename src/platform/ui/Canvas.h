#pragma once

#include "platform/img/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {

class Image;

// Where views draw when rendered: a bitmap in pixels, with the current view's origin, clip and opacity.
// Coordinates given to the drawing operations are in the current view's points.
class Canvas {
  public:
    Canvas(img::Bitmap& target, double scale) : target_(target), scale_(scale) {}

    void fillRect(const Rect& rect, const Color& color);
    void strokeRect(const Rect& rect, double width, const Color& color);
    // Nearest-neighbour, stretched to `rect`; the image's orientation is applied.
    void drawImage(const Rect& rect, const Image& image);

    // State of the view being drawn (the renderer sets it).
    struct State {
        Point origin;  // the view's bounds origin, in canvas points
        Rect clip;     // in canvas points
        double alpha = 1.0;
    };
    const State& state() const { return state_; }
    void setState(const State& state) { state_ = state; }

  private:
    void blend(int x, int y, const Color& color);

    img::Bitmap& target_;
    double scale_;
    State state_{{0, 0}, {0, 0, 1e9, 1e9}, 1.0};
};

}  // namespace ui
