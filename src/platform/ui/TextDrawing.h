#pragma once

#include <cstddef>
#include <functional>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextStyle.h"

namespace ui {

class Canvas;

// Draws laid-out text the deterministic way every text view renders: each visible character a filled box
// in its colour, inside its advance and the middle of its line. The block is centred vertically in `area`
// and each line placed by `alignment`. `colorAt` gives the colour of the character at a UTF-16 index.
void drawTextBoxes(Canvas& canvas, const TextMetrics::Layout& layout, const Rect& area,
                   TextAlignment alignment, const std::function<Color(std::size_t utf16Index)>& colorAt);

}  // namespace ui
