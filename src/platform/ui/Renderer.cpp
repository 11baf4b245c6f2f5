#include "platform/ui/Renderer.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

void drawTree(const View& view, Canvas& canvas, Point origin, const Rect& clip, double alpha,
              const Canvas::RoundedClip* rounded) {
    if (view.isHidden() || view.alpha() * alpha < 0.01) {
        return;
    }
    const Rect bounds = view.bounds();
    const double radius = view.cornerRadius();
    const Canvas::State state{
        {origin.x - bounds.x(), origin.y - bounds.y()}, clip, alpha * view.alpha(), rounded};
    canvas.setState(state);
    if (const auto& background = view.backgroundColor()) {
        canvas.fillRoundedRect(bounds, radius, *background);
    } else if (const auto& pattern = view.backgroundPattern()) {
        canvas.tileImage(bounds, *pattern);
    }
    // A clipping view keeps its own drawing and its subviews inside its bounds, rounded by its corners.
    const Rect onCanvas{origin, bounds.size};
    const Canvas::RoundedClip corners{onCanvas, radius, rounded};
    Canvas::State inside = state;
    if (view.clipsToBounds()) {
        inside.clip = clip.intersection(onCanvas);
        inside.rounded = radius > 0 ? &corners : rounded;
    }
    canvas.setState(inside);
    view.drawContent(canvas);
    for (const auto& child : view.subviews()) {
        const Rect frame = child->frame();
        drawTree(*child, canvas, {inside.origin.x + frame.x(), inside.origin.y + frame.y()}, inside.clip,
                 inside.alpha, inside.rounded);
    }
    canvas.setState(inside);
    view.drawAboveSubviews(canvas);
    // The border lies over the content and the subviews, as a layer's does.
    canvas.setState(state);
    canvas.strokeRoundedRect(bounds, radius, view.borderWidth(), view.borderColor());
}

img::Bitmap renderInto(View& view, double scale, GlyphCache* glyphs) {
    view.layoutIfNeeded();
    const Size size = view.bounds().size;
    img::Bitmap bitmap(static_cast<int>(std::lround(size.width * scale)),
                       static_cast<int>(std::lround(size.height * scale)));
    if (bitmap.empty()) {
        return bitmap;
    }
    Canvas canvas(bitmap, scale, glyphs);
    drawTree(view, canvas, {0, 0}, {0, 0, size.width, size.height}, 1.0, nullptr);
    if (glyphs != nullptr) {
        if (const auto error = glyphs->takeError()) {
            spdlog::error("ui: {}", *error);
            return {};
        }
    }
    return bitmap;
}

}  // namespace

img::Bitmap render(View& view, double scale) {
    GlyphCache glyphs;
    return renderInto(view, scale, &glyphs);
}

img::Bitmap render(View& view, double scale, GlyphCache& glyphs) {
    return renderInto(view, scale, &glyphs);
}

img::Bitmap renderWithTextBoxes(View& view, double scale) {
    return renderInto(view, scale, nullptr);
}

}  // namespace ui
