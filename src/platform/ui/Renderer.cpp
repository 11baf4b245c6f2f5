#include "platform/ui/Renderer.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

void drawTree(const View& view, Canvas& canvas, Point origin, const Rect& clip, double alpha) {
    if (view.isHidden() || view.alpha() * alpha < 0.01) {
        return;
    }
    const Rect bounds = view.bounds();
    Canvas::State state{{origin.x - bounds.x(), origin.y - bounds.y()}, clip, alpha * view.alpha()};
    canvas.setState(state);
    if (const auto& background = view.backgroundColor()) {
        canvas.fillRect(bounds, *background);
    }
    view.drawContent(canvas);
    canvas.setState(state);
    canvas.strokeRect(bounds, view.borderWidth(), view.borderColor());
    const Rect childClip = view.clipsToBounds() ? clip.intersection({origin, bounds.size}) : clip;
    for (const auto& child : view.subviews()) {
        const Rect frame = child->frame();
        drawTree(*child, canvas, {state.origin.x + frame.x(), state.origin.y + frame.y()}, childClip,
                 state.alpha);
    }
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
    drawTree(view, canvas, {0, 0}, {0, 0, size.width, size.height}, 1.0);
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
