/*
 * Paints laid-out text on a canvas. For each line drawText collects the characters' styles,
 * derives a shared baseline from the deepest descender, fills the backgrounds and then draws
 * glyphs and attachments, moving the pen by each advance. drawCharacter handles a single glyph
 * through the canvas's glyph cache; where there is no cache, or an attachment has no usable
 * picture, a plain box takes its place.
 */
#include "platform/ui/TextDrawing.h"

#include <algorithm>
#include <vector>

#include "platform/img/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphCache.h"

namespace ui {
namespace {

// 0xA0 is the no-break space; left out, it would show as a box on a canvas without glyphs.
bool textDrawingIsBlank(char32_t character) {
    return character == ' ' || character == '\t' || character == '\n' || character == 0xA0;
}

// The stand-in of a character without a picture: a box inside its advance, from the baseline up.
void textDrawingBox(Canvas& canvas, Point pen, double advance, const Font& font, const Color& color) {
    // With an advance of 10 and an ascender of 15, the box runs from 1 to 9 across and is 12 high.
    const double height = TextMetrics::ascender(font) * 0.8;
    canvas.fillRect({pen.x + advance * 0.1, pen.y - height, advance * 0.8, height}, color);
}

void textDrawingAttachment(Canvas& canvas, const TextAttachment& attachment, Point pen, double advance,
                           const CharacterStyle& style) {
    const auto& image = attachment.image;
    if (!image || !image->bitmap() || image->bitmap()->empty()) {
        textDrawingBox(canvas, pen, advance, style.font, style.color);
        return;
    }
    // Bounds without a width mean the image's own size. With the baseline at 100, a height of 20
    // and a bounds y of -4, the picture spans 84 to 104, reaching 4 below the baseline.
    const Size size = attachment.bounds.size.width > 0 ? attachment.bounds.size : image->size();
    // The attachment's bounds are measured up from the baseline, as the phone places them.
    canvas.drawImage({pen.x, pen.y - attachment.bounds.y() - size.height, size.width, size.height}, *image);
}

}  // namespace

void drawCharacter(Canvas& canvas, const TextMetrics::Glyph& glyph, Point pen, const Font& font,
                   const Color& color) {
    if (glyph.advance <= 0 || textDrawingIsBlank(glyph.character)) {
        return;
    }
    // Glyphs are asked for in pixels, not points: a 17-point font on a canvas of scale 2 needs
    // size 34.
    GlyphCache* glyphs = canvas.glyphs();
    if (glyphs == nullptr) {
        textDrawingBox(canvas, pen, glyph.advance, font, color);
        return;
    }
    // No face here has an italic: an italic font is its regular face slanted, as on a phone.
    const RasterGlyph* raster =
        glyphs->glyph(TextMetrics::typeface(glyph.character, font), font.pointSize() * canvas.scale(),
                      glyph.character, font.isItalic());
    if (raster == nullptr) {
        return;
    }
    canvas.drawGlyph(pen, 0, *raster, color);
}

void drawText(Canvas& canvas, const TextMetrics::Layout& layout, const Rect& area, TextAlignment alignment,
              const std::function<CharacterStyle(std::size_t utf16Index)>& styleAt) {
    // A block taller than the area spills over evenly: 30 high in an area of 20, it starts 5
    // above.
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
            // Descenders are negative below the baseline, hence the sign. The largest in the line
            // wins, so mixed fonts stand on one baseline.
            descent = std::max(descent, -TextMetrics::descender(styles.back().font));
        }
        const double baseline = top + line.y + line.height - descent;
        double backgroundX = x;
        // Backgrounds get a pass of their own; painted along with the glyphs, one character's
        // background could cover the overhang of the one before.
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            const double advance = layout.glyphs[index].advance;
            if (const auto& background = styles[index - line.firstGlyph].background;
                background && advance > 0) {
                canvas.fillRect({backgroundX, top + line.y, advance, line.height}, *background);
            }
            backgroundX += advance;
        }
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            const auto& glyph = layout.glyphs[index];
            // The styles start again with each line, so the index counts from the line's first
            // glyph.
            const auto& style = styles[index - line.firstGlyph];
            // The ellipsis takes the style found at its index, which may carry an attachment, yet
            // it has to show as text.
            if (!style.attachment || layout.ellipsis == index) {
                drawCharacter(canvas, glyph, {x, baseline}, style.font, style.color);
            } else if (glyph.advance > 0) {
                textDrawingAttachment(canvas, *style.attachment, {x, baseline}, glyph.advance, style);
            }
            x += glyph.advance;
        }
    }
}

}  // namespace ui
