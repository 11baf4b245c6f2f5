#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextStyle.h"

namespace ui {

class Canvas;

// How one character of laid-out text is drawn: its font, its colour, the picture standing in its place and
// the colour painted behind it, from the top of its line to the bottom.
struct CharacterStyle {
    Font font;
    Color color;
    std::optional<TextAttachment> attachment;
    std::optional<Color> background;
};

// Draws laid-out text where the text model put it: the block centred vertically in `area`, each line placed
// by `alignment`, each character on its line's baseline at the model's pen position. With the canvas's
// glyphs, a character is the glyph of the face the model measured it with (TextMetrics::typeface: the bold
// face for bold fonts, emoji from the emoji face) at the font's size, its origin at the pen, so each glyph
// takes exactly the room it was measured with; without them, a filled box inside its advance, from the
// baseline up. An attachment shows its picture in its box, or the box alone when the bundle lacks the
// picture; a truncation's "…" shows as text. A run's background is painted under the whole line's glyphs.
// `styleAt` gives the style of the character at a UTF-16 index. One character with its pen at `pen` on the
// baseline, drawn as drawText draws each (blank characters draw nothing): for views that place their own
// lines.
void drawCharacter(Canvas& canvas, const TextMetrics::Glyph& glyph, Point pen, const Font& font,
                   const Color& color);

void drawText(Canvas& canvas, const TextMetrics::Layout& layout, const Rect& area, TextAlignment alignment,
              const std::function<CharacterStyle(std::size_t utf16Index)>& styleAt);

}  // namespace ui
