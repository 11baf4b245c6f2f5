#include "platform/ui/TextDrawing.h"

#include <algorithm>
#include <vector>

#include "platform/img/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphCache.h"

namespace ui {
namespace {

bool textDrawingIsBlank(char32_t character) {
    return character == ' ' || character == '\t' || character == '\n' || character == 0xA0;
}

// The stand-in of a character that has no picture: a box inside its advance and the middle of its line.
void drawCharacterBox(Canvas& canvas, double x, double lineTop, double advance, double lineHeight,
                      const Color& color) {
    canvas.fillRect({x + advance * 0.1, lineTop + lineHeight * 0.2, advance * 0.8, lineHeight * 0.6}, color);
}

void drawAttachment(Canvas& canvas, const TextAttachment& attachment, double x, double baseline,
                    const TextMetrics::Glyph& glyph, double lineTop, double lineHeight, const Color& color) {
    const auto& image = attachment.image;
    if (!image || !image->bitmap() || image->bitmap()->empty()) {
        drawCharacterBox(canvas, x, lineTop, glyph.advance, lineHeight, color);
        return;
    }
    const Size size = attachment.bounds.size.width > 0 ? attachment.bounds.size : image->size();
    // The attachment's bounds are measured up from the baseline, as the phone places them.
    canvas.drawImage({x, baseline - attachment.bounds.y() - size.height, size.width, size.height}, *image);
}

void drawCharacter(Canvas& canvas, GlyphCache& glyphs, const TextMetrics::Glyph& glyph, double x,
                   double baseline, const CharacterStyle& style) {
    const bool emoji = TextMetrics::isEmoji(glyph.character);
    const Font& font = style.font;
    const Typeface typeface = emoji ? Typeface::Emoji : font.isBold() ? Typeface::Bold : Typeface::Regular;
    const double size = emoji ? std::min(glyph.advance, TextMetrics::lineHeight(font)) : font.pointSize();
    const RasterGlyph* raster = glyphs.glyph(typeface, size * canvas.scale(), glyph.character);
    if (raster == nullptr) {
        return;
    }
    const double shift = (glyph.advance - raster->advance / canvas.scale()) / 2;
    canvas.drawGlyph({x, baseline}, shift, *raster, style.color);
}

}  // namespace

void drawText(Canvas& canvas, const TextMetrics::Layout& layout, const Rect& area, TextAlignment alignment,
              const std::function<CharacterStyle(std::size_t utf16Index)>& styleAt) {
    const double top = area.y() + (area.height() - layout.size.height) / 2;
    std::vector<CharacterStyle> styles;
    for (const auto& line : layout.lines) {
        double x = area.x();
        if (alignment == TextAlignment::Center) {
            x += (area.width() - line.width) / 2;
        } else if (alignment == TextAlignment::Right) {
            x += area.width() - line.width;
        }
        styles.clear();
        double descent = 0;
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            styles.push_back(styleAt(layout.glyphs[index].utf16Index));
            descent = std::max(descent, -TextMetrics::descender(styles.back().font));
        }
        const double lineTop = top + line.y;
        const double baseline = lineTop + line.height - descent;
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            const auto& glyph = layout.glyphs[index];
            const auto& style = styles[index - line.firstGlyph];
            if (glyph.advance > 0 && !textDrawingIsBlank(glyph.character)) {
                if (style.attachment) {
                    drawAttachment(canvas, *style.attachment, x, baseline, glyph, lineTop, line.height,
                                   style.color);
                } else if (GlyphCache* glyphs = canvas.glyphs()) {
                    drawCharacter(canvas, *glyphs, glyph, x, baseline, style);
                } else {
                    drawCharacterBox(canvas, x, lineTop, glyph.advance, line.height, style.color);
                }
            }
            x += glyph.advance;
        }
    }
}

}  // namespace ui
