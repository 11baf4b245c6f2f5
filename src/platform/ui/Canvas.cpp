#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/img/Transforms.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Image.h"

namespace ui {

void Canvas::blend(int x, int y, const Color& color) {
    const double alpha = std::clamp(color.alphaComponent() * state_.alpha, 0.0, 1.0);
    if (alpha <= 0) {
        return;
    }
    const img::Pixel under = target_.at(x, y);
    auto mix = [alpha](std::uint8_t below, double above) {
        return static_cast<std::uint8_t>(std::lround(above * 255.0 * alpha + below * (1.0 - alpha)));
    };
    target_.set(x, y,
                {mix(under.r, color.redComponent()), mix(under.g, color.greenComponent()),
                 mix(under.b, color.blueComponent()),
                 static_cast<std::uint8_t>(std::lround(255.0 * alpha + under.a * (1.0 - alpha)))});
}

void Canvas::fillRect(const Rect& rect, const Color& color) {
    const Rect placed = rect.offsetBy(state_.origin.x, state_.origin.y).intersection(state_.clip);
    if (placed.isEmpty()) {
        return;
    }
    const int left = static_cast<int>(std::lround(placed.minX() * scale_));
    const int right = static_cast<int>(std::lround(placed.maxX() * scale_));
    const int top = static_cast<int>(std::lround(placed.minY() * scale_));
    const int bottom = static_cast<int>(std::lround(placed.maxY() * scale_));
    for (int y = std::max(top, 0); y < std::min(bottom, target_.height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, target_.width()); ++x) {
            blend(x, y, color);
        }
    }
}

void Canvas::strokeRect(const Rect& rect, double width, const Color& color) {
    if (width <= 0) {
        return;
    }
    fillRect({rect.x(), rect.y(), rect.width(), width}, color);
    fillRect({rect.x(), rect.maxY() - width, rect.width(), width}, color);
    fillRect({rect.x(), rect.y() + width, width, rect.height() - 2 * width}, color);
    fillRect({rect.maxX() - width, rect.y() + width, width, rect.height() - 2 * width}, color);
}

void Canvas::drawImage(const Rect& rect, const Image& image) {
    if (!image.bitmap() || image.bitmap()->empty()) {
        return;
    }
    const img::Bitmap source = img::upright(*image.bitmap(), image.orientation());
    const Rect placed = rect.offsetBy(state_.origin.x, state_.origin.y);
    const Rect visible = placed.intersection(state_.clip);
    if (visible.isEmpty()) {
        return;
    }
    const int left = static_cast<int>(std::lround(visible.minX() * scale_));
    const int right = static_cast<int>(std::lround(visible.maxX() * scale_));
    const int top = static_cast<int>(std::lround(visible.minY() * scale_));
    const int bottom = static_cast<int>(std::lround(visible.maxY() * scale_));
    for (int y = std::max(top, 0); y < std::min(bottom, target_.height()); ++y) {
        const double v = (y + 0.5) / scale_ - placed.minY();
        const int sy =
            std::clamp(static_cast<int>(v / placed.height() * source.height()), 0, source.height() - 1);
        for (int x = std::max(left, 0); x < std::min(right, target_.width()); ++x) {
            const double u = (x + 0.5) / scale_ - placed.minX();
            const int sx =
                std::clamp(static_cast<int>(u / placed.width() * source.width()), 0, source.width() - 1);
            const img::Pixel pixel = source.at(sx, sy);
            blend(x, y, Color::rgb(pixel.r, pixel.g, pixel.b, pixel.a / 255.0));
        }
    }
}

void Canvas::drawGlyph(Point pen, double shift, const RasterGlyph& glyph, const Color& color) {
    if (glyph.width <= 0 || glyph.height <= 0 || state_.clip.isEmpty()) {
        return;
    }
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
    for (int y = top; y < bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - originY) * static_cast<std::size_t>(glyph.width);
        for (int x = left; x < right; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x - originX);
            if (glyph.colour) {
                const std::uint8_t* pixel = &glyph.pixels[at * img::Bitmap::kBytesPerPixel];
                if (pixel[3] != 0) {
                    blend(
                        x, y,
                        Color::rgb(pixel[0], pixel[1], pixel[2], pixel[3] / 255.0 * color.alphaComponent()));
                }
            } else if (const std::uint8_t coverage = glyph.pixels[at]; coverage != 0) {
                blend(x, y, color.withAlpha(color.alphaComponent() * coverage / 255.0));
            }
        }
    }
}

}  // namespace ui
