/*
 * Turns litehtml's drawing requests into fills, glyphs and pictures on a canvas, working in page
 * coordinates that the canvas state's origin shifts into place. The paint functions keep nothing
 * between calls and share two converters for colours and rectangles. The background narrows the
 * canvas state through a guard that puts it back on every way out. Round list markers are built
 * from thin rectangles, one for each row of device pixels.
 */
#include "platform/ui/WebPagePainting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/TextMetrics.h"

namespace ui {
namespace {

// Narrows the canvas's clip to a page rectangle while it lives.
class WebPagePaintingClip {
  public:
    // The clip is kept in canvas coordinates, so the page rectangle is moved by the origin before
    // the two are intersected. Intersecting with the old clip means the visible area can shrink
    // but not grow.
    WebPagePaintingClip(Canvas& canvas, const Rect& pageRect) : canvas_(canvas), saved_(canvas.state()) {
        Canvas::State narrowed = saved_;
        narrowed.clip = saved_.clip.intersection(pageRect.offsetBy(saved_.origin.x, saved_.origin.y));
        canvas_.setState(narrowed);
    }
    // Puts back the whole saved state, not just the clip, so guards on one canvas must end in the
    // reverse of the order they began.
    ~WebPagePaintingClip() { canvas_.setState(saved_); }
    // A copy would restore the state a second time, perhaps over later changes.
    WebPagePaintingClip(const WebPagePaintingClip&) = delete;
    WebPagePaintingClip& operator=(const WebPagePaintingClip&) = delete;

  private:
    Canvas& canvas_;
    Canvas::State saved_;
};

// Where copies of a picture starting at `start` go along one axis: once there, or, repeated every `step`,
// as often as it takes to cover `from` to `to`.
std::vector<double> webPagePaintingTiles(bool repeated, double start, double step, double from, double to) {
    if (!repeated) {
        return {start};
    }
    std::vector<double> places;
    // Starts at the last copy at or before `from`. With a start of 10, a step of 4 and `from` 0 it
    // goes back 3 steps to -2; with a start of -10 it goes forward 2 steps, to -2 again. The step
    // must be above zero or the loop would not end.
    for (double at = start - std::ceil((start - from) / step) * step; at < to; at += step) {
        places.push_back(at);
    }
    return places;
}

// A disc of `box`'s size, or a ring one pixel wide when not `filled`, drawn row by row of device pixels.
void webPagePaintingRound(Canvas& canvas, const Rect& box, const Color& color, bool filled) {
    const double step = 1.0 / canvas.scale();
    const double radius = std::min(box.width(), box.height()) / 2;
    const double inner = filled ? 0 : std::max(radius - 1, 0.0);
    const Point centre = box.center();
    for (double y = centre.y - radius; y < centre.y + radius; y += step) {
        // Widths are measured at the row's middle. In a ring of radius 5 (inner radius 4), a row
        // whose middle is 3 from the centre has an outer half of 4 and an inner half of about
        // 2.65, which leaves two bands about 1.35 wide.
        const double dy = y + step / 2 - centre.y;
        const double outerHalf = std::sqrt(std::max(radius * radius - dy * dy, 0.0));
        const double innerHalf = std::abs(dy) < inner ? std::sqrt(inner * inner - dy * dy) : 0;
        // A disc's rows, and a ring's rows above and below its hole, are one unbroken band.
        if (innerHalf <= 0) {
            canvas.fillRect({centre.x - outerHalf, y, 2 * outerHalf, step}, color);
            continue;
        }
        canvas.fillRect({centre.x - outerHalf, y, outerHalf - innerHalf, step}, color);
        canvas.fillRect({centre.x + innerHalf, y, outerHalf - innerHalf, step}, color);
    }
}

}  // namespace

Color webPageColor(const litehtml::web_color& color) {
    // Alpha goes from 0-255 to 0-1, so 51 becomes 0.2; the other channels keep their range.
    return Color::rgb(color.red, color.green, color.blue, color.alpha / 255.0);
}

Rect webPageRect(const litehtml::position& position) {
    return {static_cast<double>(position.x), static_cast<double>(position.y),
            static_cast<double>(position.width), static_cast<double>(position.height)};
}

void paintWebPageText(Canvas& canvas, std::string_view text, const WebPageFonts::Entry& font,
                      const Color& color, const Rect& box) {
    // The box's bottom is the line's bottom, so the baseline lies the font's descent above it.
    const double baseline = box.maxY() - font.metrics.descent;
    double x = box.x();
    for (const auto& glyph : TextMetrics::glyphs(text, font.font)) {
        drawCharacter(canvas, glyph, {x, baseline}, font.font, color);
        x += glyph.advance;
    }
    // A sixteenth of the font size in whole pixels, at least one: 16 points give 1, and 40 give
    // 2.5, rounded to 3.
    const double thickness = std::max(1.0, std::round(font.font.pointSize() / 16));
    // The pen is now past the last glyph, so the decorations are as long as the text, whatever the
    // box's width.
    const double width = x - box.x();
    if (font.decoration.underline) {
        canvas.fillRect({box.x(), baseline + 1, width, thickness}, color);
    }
    if (font.decoration.lineThrough) {
        canvas.fillRect({box.x(), baseline - font.metrics.xHeight / 2.0, width, thickness}, color);
    }
    if (font.decoration.overline) {
        canvas.fillRect({box.x(), baseline - font.metrics.ascent, width, thickness}, color);
    }
}

void paintWebPageBackground(Canvas& canvas, const litehtml::background_paint& background,
                            const Image* picture) {
    // Holds until the function returns, so the picture's copies are cut to this box too.
    const WebPagePaintingClip clip(canvas, webPageRect(background.clip_box));
    if (background.color.alpha > 0) {
        canvas.fillRect(webPageRect(background.clip_box), webPageColor(background.color));
    }
    if (picture == nullptr) {
        return;
    }
    const Size tile = background.image_size.width > 0 && background.image_size.height > 0
                          ? Size{static_cast<double>(background.image_size.width),
                                 static_cast<double>(background.image_size.height)}
                          : picture->size();
    // Tiling divides by the tile's size and advances by it, so a size of zero must stop here.
    if (tile.width <= 0 || tile.height <= 0) {
        return;
    }
    // Only the copies that can show: a page may repeat a picture of one pixel over a long page.
    const Canvas::State& state = canvas.state();
    // Brings the clip, already narrowed above, back to page coordinates. With an origin of y -500
    // and a clip from 0 to 800, page rows 500 to 1300 can show.
    const Rect area = state.clip.offsetBy(-state.origin.x, -state.origin.y);
    if (area.isEmpty()) {
        return;
    }
    // The layout gives the first copy's place on the page, its position within the origin box applied.
    const double startX = background.position_x;
    const double startY = background.position_y;
    const bool acrossX = background.repeat == litehtml::background_repeat_repeat ||
                         background.repeat == litehtml::background_repeat_repeat_x;
    const bool acrossY = background.repeat == litehtml::background_repeat_repeat ||
                         background.repeat == litehtml::background_repeat_repeat_y;
    // An axis without repeat gives its single place even outside the area; the clip then hides
    // that copy.
    for (const double y : webPagePaintingTiles(acrossY, startY, tile.height, area.minY(), area.maxY())) {
        for (const double x : webPagePaintingTiles(acrossX, startX, tile.width, area.minX(), area.maxX())) {
            canvas.drawImage({x, y, tile.width, tile.height}, *picture);
        }
    }
}

void paintWebPageBorders(Canvas& canvas, const litehtml::borders& borders, const litehtml::position& box) {
    const auto shows = [](const litehtml::border& side) {
        return side.width > 0 && side.color.alpha > 0 && side.style != litehtml::border_style_none &&
               side.style != litehtml::border_style_hidden;
    };
    const Rect area = webPageRect(box);
    if (shows(borders.top)) {
        canvas.fillRect({area.x(), area.y(), area.width(), static_cast<double>(borders.top.width)},
                        webPageColor(borders.top.color));
    }
    if (shows(borders.bottom)) {
        canvas.fillRect({area.x(), area.maxY() - borders.bottom.width, area.width(),
                         static_cast<double>(borders.bottom.width)},
                        webPageColor(borders.bottom.color));
    }
    // Drawn after the top and bottom, which span the full width, so the left and right colours end
    // up on top in the corners.
    if (shows(borders.left)) {
        canvas.fillRect({area.x(), area.y(), static_cast<double>(borders.left.width), area.height()},
                        webPageColor(borders.left.color));
    }
    if (shows(borders.right)) {
        canvas.fillRect({area.maxX() - borders.right.width, area.y(),
                         static_cast<double>(borders.right.width), area.height()},
                        webPageColor(borders.right.color));
    }
}

void paintWebPageMarker(Canvas& canvas, const litehtml::list_marker& marker, const Image* picture) {
    const Rect box = webPageRect(marker.pos);
    if (picture != nullptr) {
        canvas.drawImage(box, *picture);
        return;
    }
    const Color color = webPageColor(marker.color);
    switch (marker.marker_type) {
        case litehtml::list_style_type_disc:
            webPagePaintingRound(canvas, box, color, true);
            break;
        case litehtml::list_style_type_circle:
            webPagePaintingRound(canvas, box, color, false);
            break;
        case litehtml::list_style_type_square:
            canvas.fillRect(box, color);
            break;
        default:
            // Numbered and lettered markers are text the layout draws itself.
            break;
    }
}

}  // namespace ui
