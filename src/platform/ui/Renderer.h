#pragma once

#include "platform/img/Bitmap.h"

namespace ui {

class GlyphCache;
class View;

// Draws a view and everything shown inside it into a bitmap of its size times `scale`: background
// colours and borders rounded by the corner radius, images and text (glyphs of real fonts placed by the
// text metrics; see drawText), honouring hidden, alpha and clipping (to the rounded shape when the corners
// are rounded). Deterministic on one set of installed fonts, so tests may compare
// pixels. An empty bitmap when text could not be drawn because a font is missing; the error names the font
// and its package in the log.
img::Bitmap render(View& view, double scale = 1.0);
// The same, keeping rasterised glyphs in `glyphs` for the next pictures: for whoever draws many.
img::Bitmap render(View& view, double scale, GlyphCache& glyphs);
// The same with each character a filled box: the cheapest text there is, the yardstick that text drawing's
// speed is measured against.
img::Bitmap renderWithTextBoxes(View& view, double scale);

}  // namespace ui
