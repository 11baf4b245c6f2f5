#pragma once

#include "platform/img/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {

class GlyphCache;
class Image;
struct RasterGlyph;

// Where views draw when rendered: a bitmap in pixels, with the current view's origin, clip and opacity.
// Coordinates given to the drawing operations are in the current view's points.
class Canvas {
  public:
    // Text is drawn with glyphs from `glyphs`, or as one box per character when there is none.
    Canvas(img::Bitmap& target, double scale, GlyphCache* glyphs = nullptr)
        : target_(target), scale_(scale), glyphs_(glyphs) {}

    double scale() const { return scale_; }
    GlyphCache* glyphs() const { return glyphs_; }

    void fillRect(const Rect& rect, const Color& color);
    void strokeRect(const Rect& rect, double width, const Color& color);
    // Nearest-neighbour, stretched to `rect`; the image's orientation is applied.
    void drawImage(const Rect& rect, const Image& image);
    // A glyph whose pen stands at `pen` on the baseline, moved right by `shift` points: a coverage mask
    // blended in `color`, a colour picture as it is (faded by the colour's alpha).
    void drawGlyph(Point pen, double shift, const RasterGlyph& glyph, const Color& color);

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
    GlyphCache* glyphs_;
    State state_{{0, 0}, {0, 0, 1e9, 1e9}, 1.0};
};

}  // namespace ui
