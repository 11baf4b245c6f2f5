/*
 * Draws rectangles, lines, pictures and glyphs straight into the target bitmap's pixels. An
 * operation moves its points by the view's origin, scales them to pixels, cuts the result to the
 * clip and the bitmap, then walks what is left row by row. Coverage from cornerCoverage, a line's
 * distance or a glyph's mask scales the ink's alpha, and blend lays the ink over the pixel after
 * applying the rounded clips; only an opaque fillRect with no rounded clip writes pixels directly.
 * Since the origin, clip, opacity and rounded clips are read from state_ at each call, the state
 * must be set before the view's drawing.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/img/Transforms.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Image.h"

namespace ui {
namespace {

// Which fraction of a picture `own` points long shows at `at` points into a drawing of it `drawn` long. A
// picture with caps keeps its first `lead` and last `trail` points as they are and stretches what lies
// between, as the phone draws a resizable picture; caps longer than the drawing shrink together.
double canvasPictureFraction(double at, double drawn, double own, double lead, double trail) {
    // Caps are held within the picture, the trailing one giving way, so that they cannot overlap
    // in it: with own 30, a lead of 20 and a trail of 15 become 20 and 10.
    lead = std::clamp(lead, 0.0, own);
    trail = std::clamp(trail, 0.0, own - lead);
    if (lead + trail <= 0 || own <= 0) {
        return at / drawn;
    }
    // No room is left for the middle, so both caps shrink by one factor. With own 30, caps of 10
    // and 10 and drawn 10, the factor is 0.5: at 4 shows point 8 of the picture, and at 6 shows 30
    // - 4 / 0.5 = 22. This branch also keeps the last line from dividing by zero or less.
    if (lead + trail >= drawn) {
        const double shrink = drawn / (lead + trail);
        return (at < lead * shrink ? at / shrink : own - (drawn - at) / shrink) / own;
    }
    if (at < lead) {
        return at / own;
    }
    // The trailing cap is measured back from the far end, so it keeps its own size however long
    // the drawing is: with own 30, trail 10 and drawn 100, at 95 shows point 25.
    if (at >= drawn - trail) {
        return (own - (drawn - at)) / own;
    }
    // Only the stretch between the caps is scaled. With own 30, caps of 10 and 10 and drawn 100,
    // at 50 gives 10 + 40 / 80 * 10 = 15, the middle of the picture.
    return (lead + (at - lead) / (drawn - lead - trail) * (own - lead - trail)) / own;
}

// A blended component back to a byte. It lies in 0..255 (ink is made of components held in their range and
// mixed with what lies under it by weights that sum to one), so adding a half and truncating rounds it as
// std::lround would, without the library call each of a pixel's four components paid.
std::uint8_t canvasByte(double component) {
    return static_cast<std::uint8_t>(component + 0.5);
}

// A colour's component out of 255, held in its range; one that is not a number counts as none.
double canvasLevel(double component) {
    return component > 0 ? std::min(component, 1.0) * 255.0 : 0.0;
}

}  // namespace

// The view's opacity goes into the alpha here, so code that uses this ink must not apply it again.
// The alpha is not held to 0..1 at this point; blend does that once coverage is known.
Canvas::Ink Canvas::inkOf(const Color& color) const {
    return {canvasLevel(color.redComponent()), canvasLevel(color.greenComponent()),
            canvasLevel(color.blueComponent()), color.alphaComponent() * state_.alpha};
}

void Canvas::blend(std::uint8_t* pixel, int x, int y, const Ink& ink, double coverage) const {
    // Nested rounded clips multiply, innermost first, so a pixel half inside two of them keeps a
    // quarter of its coverage. The walk stops as soon as nothing is left.
    for (const RoundedClip* rounded = state_.rounded; rounded != nullptr && coverage > 0;
         rounded = rounded->outer) {
        coverage *= cornerCoverage(rounded->rect, rounded->radius, x, y);
    }
    const double alpha = std::clamp(ink.alpha * coverage, 0.0, 1.0);
    // Written as a negation so that an alpha that is not a number leaves here too, instead of
    // reaching the conversion to a byte.
    if (!(alpha > 0)) {
        return;
    }
    // The weights alpha and keep sum to one, which is what keeps the results within canvasByte's
    // range. Red 200 at alpha 0.25 over 100 gives 50 + 75 = 125. The fourth byte mixes towards 255
    // by the same weights, so drawing over an opaque pixel leaves it opaque.
    const double keep = 1.0 - alpha;
    pixel[0] = canvasByte(ink.red * alpha + pixel[0] * keep);
    pixel[1] = canvasByte(ink.green * alpha + pixel[1] * keep);
    pixel[2] = canvasByte(ink.blue * alpha + pixel[2] * keep);
    pixel[3] = canvasByte(255.0 * alpha + pixel[3] * keep);
}

// Takes a rectangle already moved by the origin, in canvas points. Each edge is rounded by itself,
// not the width, so two rectangles sharing an edge meet without a gap or a doubled column: at
// scale 2, edges at 10.3 and 20.6 become 21 and 41. Right and bottom are exclusive. A rectangle
// beyond the bitmap can come back with left past right, so an empty box must be tested with >=,
// not ==.
Canvas::PixelBox Canvas::pixelsOf(const Rect& placed) const {
    const Rect visible = placed.intersection(state_.clip);
    if (visible.isEmpty()) {
        return {};
    }
    return {std::max(static_cast<int>(std::lround(visible.minX() * scale_)), 0),
            std::max(static_cast<int>(std::lround(visible.minY() * scale_)), 0),
            std::min(static_cast<int>(std::lround(visible.maxX() * scale_)), target_.width()),
            std::min(static_cast<int>(std::lround(visible.maxY() * scale_)), target_.height())};
}

double Canvas::cornerCoverage(const Rect& placed, double radius, int x, int y) const {
    // The radius is held to half the shorter side, so opposite corners can meet but not cross.
    const double corner = std::min({radius, placed.width() / 2, placed.height() / 2});
    if (corner <= 0) {
        return 1.0;
    }
    const double px = (x + 0.5) / scale_;
    const double py = (y + 0.5) / scale_;
    // How far the pixel's centre lies beyond the straight part, towards a corner, on each axis.
    const double dx = std::max({placed.minX() + corner - px, px - (placed.maxX() - corner), 0.0});
    const double dy = std::max({placed.minY() + corner - py, py - (placed.maxY() - corner), 0.0});
    // Past a straight side, or in the middle, at most one distance is positive and the answer is
    // 1, even for a pixel outside the rectangle. Callers therefore have to limit the pixels by a
    // box or the clip first.
    if (dx <= 0 || dy <= 0) {
        return 1.0;
    }
    // The distance from the curve, in pixels, becomes a one-pixel ramp centred on it. For a corner
    // at the origin with radius 5 and scale 1, pixel (1, 1) lies 3.5 off on both axes, or 4.95
    // from the arc's centre, and gets 0.55; pixel (0, 0) lies 6.36 off and gets 0.
    return std::clamp((corner - std::hypot(dx, dy)) * scale_ + 0.5, 0.0, 1.0);
}

void Canvas::fillRect(const Rect& rect, const Color& color) {
    const PixelBox box = pixelsOf(rect.offsetBy(state_.origin.x, state_.origin.y));
    if (box.left >= box.right || box.top >= box.bottom) {
        return;
    }
    const Ink ink = inkOf(color);
    // A rounded clip rules this short cut out, since its corners need coverage worked out for each
    // pixel.
    if (ink.alpha >= 1.0 && state_.rounded == nullptr) {
        // Nothing shows through: every pixel of the box becomes the colour itself.
        const std::uint8_t solid[img::Bitmap::kBytesPerPixel] = {canvasByte(ink.red), canvasByte(ink.green),
                                                                 canvasByte(ink.blue), 255};
        for (int y = box.top; y < box.bottom; ++y) {
            std::uint8_t* pixel = pixelAt(box.left, y);
            for (int x = box.left; x < box.right; ++x, pixel += img::Bitmap::kBytesPerPixel) {
                std::memcpy(pixel, solid, sizeof solid);
            }
        }
        return;
    }
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint8_t* pixel = pixelAt(box.left, y);
        for (int x = box.left; x < box.right; ++x, pixel += img::Bitmap::kBytesPerPixel) {
            blend(pixel, x, y, ink);
        }
    }
}

void Canvas::strokeRect(const Rect& rect, double width, const Color& color) {
    if (width <= 0) {
        return;
    }
    // The top and bottom strips take the full width and the side strips only the height between
    // them, so a translucent border does not darken where they meet. A 10 by 10 rectangle with
    // width 2 gets sides 6 high.
    fillRect({rect.x(), rect.y(), rect.width(), width}, color);
    fillRect({rect.x(), rect.maxY() - width, rect.width(), width}, color);
    fillRect({rect.x(), rect.y() + width, width, rect.height() - 2 * width}, color);
    fillRect({rect.maxX() - width, rect.y() + width, width, rect.height() - 2 * width}, color);
}

void Canvas::fillRoundedRect(const Rect& rect, double radius, const Color& color) {
    if (radius <= 0) {
        fillRect(rect, color);
        return;
    }
    const Rect placed = rect.offsetBy(state_.origin.x, state_.origin.y);
    const PixelBox box = pixelsOf(placed);
    const Ink ink = inkOf(color);
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint8_t* pixel = pixelAt(box.left, y);
        for (int x = box.left; x < box.right; ++x, pixel += img::Bitmap::kBytesPerPixel) {
            blend(pixel, x, y, ink, cornerCoverage(placed, radius, x, y));
        }
    }
}

void Canvas::strokeRoundedRect(const Rect& rect, double radius, double width, const Color& color) {
    if (width <= 0) {
        return;
    }
    if (radius <= 0) {
        strokeRect(rect, width, color);
        return;
    }
    const Rect placed = rect.offsetBy(state_.origin.x, state_.origin.y);
    const Rect inner = placed.insetBy({width, width, width, width});
    // Taking the width off the radius gives both curves the same centre: with radius 8 and width
    // 2, the outer arc is centred 8 points in and the inner one at 2 + 6 = 8.
    const double innerRadius = std::max(0.0, radius - width);
    // The inner edge on whole pixels as fillRect would place it, so a straight side is `width` wide.
    const int innerLeft = static_cast<int>(std::lround(inner.minX() * scale_));
    const int innerRight = static_cast<int>(std::lround(inner.maxX() * scale_));
    const int innerTop = static_cast<int>(std::lround(inner.minY() * scale_));
    const int innerBottom = static_cast<int>(std::lround(inner.maxY() * scale_));
    const PixelBox box = pixelsOf(placed);
    const Ink ink = inkOf(color);
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint8_t* pixel = pixelAt(box.left, y);
        for (int x = box.left; x < box.right; ++x, pixel += img::Bitmap::kBytesPerPixel) {
            const bool inside =
                !inner.isEmpty() && x >= innerLeft && x < innerRight && y >= innerTop && y < innerBottom;
            // The border is the outer shape's coverage less the inner one's, which smooths both
            // curves. The inner part counts only within its own pixel edges, because
            // cornerCoverage would answer 1 beyond its straight sides and wipe the border out.
            // With no inner area left, the whole shape is filled.
            const double covered = cornerCoverage(placed, radius, x, y) -
                                   (inside ? cornerCoverage(inner, innerRadius, x, y) : 0.0);
            if (covered > 0) {
                blend(pixel, x, y, ink, covered);
            }
        }
    }
}

void Canvas::strokeLine(Point from, Point to, double width, const Color& color) {
    if (width <= 0) {
        return;
    }
    const Point a{from.x + state_.origin.x, from.y + state_.origin.y};
    const Point b{to.x + state_.origin.x, to.y + state_.origin.y};
    const double half = width / 2;
    const double left = std::min(a.x, b.x) - half;
    const double top = std::min(a.y, b.y) - half;
    const Rect around{left, top, std::max(a.x, b.x) + half - left, std::max(a.y, b.y) + half - top};
    // Every pixel the stroke touches, partly covered ones too, but none outside the clip's whole pixels.
    const PixelBox clip = pixelsOf(state_.clip);
    const int firstX = std::max(clip.left, static_cast<int>(std::floor(around.minX() * scale_)));
    const int lastX = std::min(clip.right, static_cast<int>(std::ceil(around.maxX() * scale_)));
    const int firstY = std::max(clip.top, static_cast<int>(std::floor(around.minY() * scale_)));
    const int lastY = std::min(clip.bottom, static_cast<int>(std::ceil(around.maxY() * scale_)));
    const double ax = b.x - a.x;
    const double ay = b.y - a.y;
    // This is the squared length, which the projection below divides by; no square root is needed.
    const double length = ax * ax + ay * ay;
    const Ink ink = inkOf(color);
    for (int y = firstY; y < lastY; ++y) {
        for (int x = firstX; x < lastX; ++x) {
            const double px = (x + 0.5) / scale_;
            const double py = (y + 0.5) / scale_;
            // Where the pixel's centre falls along the line, from 0 at `from` to 1 at `to`.
            // Holding it to that range measures pixels beyond an end from the end point itself,
            // which makes the ends round. A line of no length stays at 0 and draws a dot.
            const double along =
                length > 0 ? std::clamp(((px - a.x) * ax + (py - a.y) * ay) / length, 0.0, 1.0) : 0.0;
            const double distance = std::hypot(px - (a.x + along * ax), py - (a.y + along * ay));
            // Half the coverage falls exactly on the stroke's edge. With width 2 at scale 1, a
            // centre 0.5 from the line gets 1, one at distance 1 gets 0.5 and one at 1.5 gets 0.
            const double covered = std::clamp((half - distance) * scale_ + 0.5, 0.0, 1.0);
            if (covered > 0) {
                blend(pixelAt(x, y), x, y, ink, covered);
            }
        }
    }
}

void Canvas::drawImage(const Rect& rect, const Image& image) {
    const Size own = image.size();
    const EdgeInsets& caps = image.capInsets();
    const Size drawn = rect.size;
    drawPicture(rect, image, [&](double at, bool across) {
        return across ? canvasPictureFraction(at, drawn.width, own.width, caps.left, caps.right)
                      : canvasPictureFraction(at, drawn.height, own.height, caps.top, caps.bottom);
    });
}

void Canvas::tileImage(const Rect& rect, const Image& image) {
    const Size own = image.size();
    if (own.width <= 0 || own.height <= 0) {
        return;
    }
    drawPicture(rect, image, [&](double at, bool across) {
        const double side = across ? own.width : own.height;
        // The remainder restarts the picture at each multiple of its side: with a side of 10, both
        // 5 and 25 give 0.5. Holding `at` to zero or more keeps fmod from returning a negative
        // fraction.
        return std::fmod(std::max(at, 0.0), side) / side;
    });
}

void Canvas::drawPicture(const Rect& rect, const Image& image,
                         const std::function<double(double at, bool across)>& fractionAt) {
    if (!image.bitmap() || image.bitmap()->empty()) {
        return;
    }
    const Rect placed = rect.offsetBy(state_.origin.x, state_.origin.y);
    const PixelBox box = pixelsOf(placed);
    if (box.left >= box.right || box.top >= box.bottom) {
        return;
    }
    // Turned upright only when it is not already: a copy of a large photo for every drawing of it adds up.
    std::optional<img::Bitmap> turned;
    if (image.orientation() != img::Orientation::Up) {
        turned = img::upright(*image.bitmap(), image.orientation());
    }
    const img::Bitmap& source = turned ? *turned : *image.bitmap();
    // Which source column each drawn column shows: the same for every row.
    std::vector<int> sourceColumns;
    sourceColumns.reserve(static_cast<std::size_t>(box.right - box.left));
    for (int x = box.left; x < box.right; ++x) {
        const double u = (x + 0.5) / scale_ - placed.minX();
        sourceColumns.push_back(
            std::clamp(static_cast<int>(fractionAt(u, true) * source.width()), 0, source.width() - 1));
    }
    for (int y = box.top; y < box.bottom; ++y) {
        const double v = (y + 0.5) / scale_ - placed.minY();
        const int sy =
            std::clamp(static_cast<int>(fractionAt(v, false) * source.height()), 0, source.height() - 1);
        const std::uint8_t* const sourceRow = source.row(sy).data();
        std::uint8_t* pixel = pixelAt(box.left, y);
        for (int x = box.left; x < box.right; ++x, pixel += img::Bitmap::kBytesPerPixel) {
            const std::uint8_t* shown =
                sourceRow + static_cast<std::size_t>(sourceColumns[static_cast<std::size_t>(x - box.left)]) *
                                img::Bitmap::kBytesPerPixel;
            blend(pixel, x, y,
                  Ink{double(shown[0]), double(shown[1]), double(shown[2]), shown[3] / 255.0 * state_.alpha});
        }
    }
}

void Canvas::drawGlyph(Point pen, double shift, const RasterGlyph& glyph, const Color& color) {
    if (glyph.width <= 0 || glyph.height <= 0 || state_.clip.isEmpty()) {
        return;
    }
    // The pen is rounded to a whole pixel before the glyph's own offsets are applied, so its
    // pixels map one to one onto the target without resampling. `top` counts rows up from the
    // baseline: a baseline at row 100 and a top of 12 start the glyph at row 88.
    const int originX =
        static_cast<int>(std::lround((pen.x + state_.origin.x + shift) * scale_)) + glyph.left;
    const int originY = static_cast<int>(std::lround((pen.y + state_.origin.y) * scale_)) - glyph.top;
    const int left = std::max({originX, static_cast<int>(std::lround(state_.clip.minX() * scale_)), 0});
    const int right = std::min(
        {originX + glyph.width, static_cast<int>(std::lround(state_.clip.maxX() * scale_)), target_.width()});
    const int top = std::max({originY, static_cast<int>(std::lround(state_.clip.minY() * scale_)), 0});
    const int bottom =
        std::min({originY + glyph.height, static_cast<int>(std::lround(state_.clip.maxY() * scale_)),
                  target_.height()});
    if (left >= right) {
        return;
    }
    Ink ink = inkOf(color);
    for (int y = top; y < bottom; ++y) {
        // Rows and columns are counted from the glyph's uncut origin, so a glyph cut by the clip
        // on its left or top still shows the matching part.
        const std::size_t row = static_cast<std::size_t>(y - originY) * static_cast<std::size_t>(glyph.width);
        std::uint8_t* pixel = pixelAt(left, y);
        for (int x = left; x < right; ++x, pixel += img::Bitmap::kBytesPerPixel) {
            const std::size_t at = row + static_cast<std::size_t>(x - originX);
            if (glyph.colour) {
                const std::uint8_t* shown = &glyph.pixels[at * img::Bitmap::kBytesPerPixel];
                if (shown[3] != 0) {
                    blend(pixel, x, y,
                          Ink{double(shown[0]), double(shown[1]), double(shown[2]),
                              shown[3] / 255.0 * color.alphaComponent() * state_.alpha});
                }
            } else if (const std::uint8_t coverage = glyph.pixels[at]; coverage != 0) {
                // A mask has one byte per pixel, where a colour glyph has a whole pixel's bytes.
                // Only the alpha changes from pixel to pixel, so the ink's colour is worked out
                // once, before the loops.
                ink.alpha = color.alphaComponent() * coverage / 255.0 * state_.alpha;
                blend(pixel, x, y, ink);
            }
        }
    }
}

}  // namespace ui
