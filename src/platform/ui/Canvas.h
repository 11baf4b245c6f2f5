#pragma once

#include <functional>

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
    // With its corners rounded by `radius` (at most half the shorter side; a circle for a square with half
    // its side), the curves anti-aliased. The border lies inside `rect`, following the corners.
    void fillRoundedRect(const Rect& rect, double radius, const Color& color);
    void strokeRoundedRect(const Rect& rect, double radius, double width, const Color& color);
    // A straight stroke `width` wide with round ends, anti-aliased (spokes, tracks).
    void strokeLine(Point from, Point to, double width, const Color& color);
    // Nearest-neighbour, stretched to `rect`; the image's orientation is applied. A picture with cap insets
    // keeps its corners and edges' thickness and stretches only between the caps.
    void drawImage(const Rect& rect, const Image& image);
    // The picture repeated at its own size across `rect` from its top-left corner, as a pattern colour
    // paints: each copy whole, the last ones cut at the edges.
    void tileImage(const Rect& rect, const Image& image);
    // A glyph whose pen stands at `pen` on the baseline, moved right by `shift` points: a coverage mask
    // blended in `color`, a colour picture as it is (faded by the colour's alpha).
    void drawGlyph(Point pen, double shift, const RasterGlyph& glyph, const Color& color);

    // A rounded rectangle (canvas points) that what is drawn must stay inside, and the one around it. The
    // rectangular part of the clip is State::clip: these only cut the corners off.
    struct RoundedClip {
        Rect rect;
        double radius = 0;
        const RoundedClip* outer = nullptr;
    };

    // State of the view being drawn (the renderer sets it).
    struct State {
        Point origin;  // the view's bounds origin, in canvas points
        Rect clip;     // in canvas points
        double alpha = 1.0;
        const RoundedClip* rounded = nullptr;  // owned by the renderer, alive while the state is set
    };
    const State& state() const { return state_; }
    void setState(const State& state) { state_ = state; }

  private:
    // Draws `image` over `rect`, showing at each point the part of the picture that `fractionAt` gives for
    // the point's distance from the rect's left (across) or top edge, as a fraction of the picture's side.
    void drawPicture(const Rect& rect, const Image& image,
                     const std::function<double(double at, bool across)>& fractionAt);

    // Pixel edges of a rectangle given in the current view's points: left and top inside.
    struct PixelBox {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    PixelBox pixelsOf(const Rect& placed) const;
    // How much of pixel (x, y) lies inside `placed` (canvas points) with its corners rounded: 1 away from the
    // corners (the straight edges fall on whole pixels, as fillRect's do), a fraction on a curve.
    double cornerCoverage(const Rect& placed, double radius, int x, int y) const;

    // A colour as the blending uses it: components out of 255, alpha with the view's opacity in it.
    struct Ink {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 0;
    };
    Ink inkOf(const Color& color) const;
    // Lays `ink` over pixel (x, y), which lies inside the target; `coverage` scales its alpha and the rounded
    // clips cut it further.
    void blend(std::uint8_t* pixel, int x, int y, const Ink& ink, double coverage = 1.0) const;
    // Pixel (x, y) of the target, which it must contain.
    std::uint8_t* pixelAt(int x, int y) const {
        return target_.pixels().data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.width()) +
                static_cast<std::size_t>(x)) *
                   img::Bitmap::kBytesPerPixel;
    }

    img::Bitmap& target_;
    double scale_;
    GlyphCache* glyphs_;
    State state_{{0, 0}, {0, 0, 1e9, 1e9}, 1.0};
};

}  // namespace ui
