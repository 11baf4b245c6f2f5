/*
 * Paints a view tree back to front into a bitmap. renderInto settles the layout, sizes the bitmap,
 * walks the tree with drawTree and lays a visible keyboard on top; the public functions differ
 * only in the glyph cache they hand it. drawTree passes origin, clip, alpha and rounding down as
 * arguments and sets the canvas state again after the subviews, since each drawn subview leaves
 * its own state behind.
 */
#include "platform/ui/Renderer.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

void drawTree(const View& view, Canvas& canvas, Point origin, const Rect& clip, double alpha,
              const Canvas::RoundedClip* rounded) {
    // Alphas multiply down the tree: 0.1 inside 0.05 gives 0.005, below the limit, so the view and
    // its whole subtree are skipped.
    if (view.isHidden() || view.alpha() * alpha < 0.01) {
        return;
    }
    const Rect bounds = view.bounds();
    const double radius = view.cornerRadius();
    // Subtracting the bounds origin scrolls the content: with origin y 100 and bounds starting at
    // y 30, the view's own y 30 lands on 100.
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
    // Lives on this call's stack and links to the enclosing rounded clip. Subviews receive a
    // pointer to it, valid only until this call returns.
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

// The keyboard stands over the bottom of the window whose text input brought it up, as on the phone: the
// accessory view on top, under it the input's own input view or else the standard keys.
void drawKeyboard(View& view, Canvas& canvas) {
    const auto* window = dynamic_cast<const Window*>(&view);
    const Keyboard& keyboard = Keyboard::shared();
    if (window == nullptr || !keyboard.isVisible() || !window->firstResponder()) {
        return;
    }
    const Rect clip{{0, 0}, view.bounds().size};
    Rect frame = keyboard.frame();
    if (const auto accessory = keyboard.accessoryView()) {
        accessory->layoutIfNeeded();
        drawTree(*accessory, canvas, frame.origin, clip, 1.0, nullptr);
        const double height = accessory->bounds().height();
        // The accessory's height comes off the top: a frame at y 300, 260 high, under a 44 high
        // accessory becomes y 344, 216 high.
        frame = {frame.x(), frame.y() + height, frame.width(), frame.height() - height};
    }
    if (const auto input = keyboard.inputView()) {
        input->layoutIfNeeded();
        drawTree(*input, canvas, frame.origin, clip, 1.0, nullptr);
        return;
    }
    const auto keys = make<KeyboardView>(Rect{{0, 0}, frame.size});
    drawTree(*keys, canvas, frame.origin, clip, 1.0, nullptr);
}

img::Bitmap renderInto(View& view, double scale, GlyphCache* glyphs) {
    view.layoutIfNeeded();
    const Size size = view.bounds().size;
    // Rounds to the nearest pixel: a width of 33.3 at scale 2 is 66.6, so 67.
    img::Bitmap bitmap(static_cast<int>(std::lround(size.width * scale)),
                       static_cast<int>(std::lround(size.height * scale)));
    if (bitmap.empty()) {
        return bitmap;
    }
    Canvas canvas(bitmap, scale, glyphs);
    drawTree(view, canvas, {0, 0}, {0, 0, size.width, size.height}, 1.0, nullptr);
    drawKeyboard(view, canvas);
    // Errors are collected after all drawing, keyboard included, and one is enough to discard the
    // picture.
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
