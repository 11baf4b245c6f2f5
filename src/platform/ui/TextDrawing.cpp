#include "platform/ui/TextDrawing.h"

#include "platform/ui/Canvas.h"

namespace ui {

void drawTextBoxes(Canvas& canvas, const TextMetrics::Layout& layout, const Rect& area,
                   TextAlignment alignment, const std::function<Color(std::size_t utf16Index)>& colorAt) {
    const double top = area.y() + (area.height() - layout.size.height) / 2;
    for (const auto& line : layout.lines) {
        double x = area.x();
        if (alignment == TextAlignment::Center) {
            x += (area.width() - line.width) / 2;
        } else if (alignment == TextAlignment::Right) {
            x += area.width() - line.width;
        }
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            const auto& glyph = layout.glyphs[index];
            if (glyph.advance > 0 && glyph.character != ' ') {
                canvas.fillRect({x + glyph.advance * 0.1, top + line.y + line.height * 0.2,
                                 glyph.advance * 0.8, line.height * 0.6},
                                colorAt(glyph.utf16Index));
            }
            x += glyph.advance;
        }
    }
}

}  // namespace ui
