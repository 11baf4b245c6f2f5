#pragma once

// Internal to the web view: litehtml's types reach no public header.

#include <string_view>

#include <litehtml/litehtml.h>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WebPageFonts.h"

namespace ui {

class Canvas;
class Image;

// What a laid-out page asks to be drawn, drawn on a canvas whose state maps the page's CSS pixels to the
// canvas (one pixel a point) and clips to what may show.

Color webPageColor(const litehtml::web_color& color);
Rect webPageRect(const litehtml::position& position);

// A run of text in `box` (as high as a line of its font), on the font's baseline, with its decorations.
void paintWebPageText(Canvas& canvas, std::string_view text, const WebPageFonts::Entry& font,
                      const Color& color, const Rect& box);
// A box's background colour, then its picture (when the app has it) placed and repeated as the style says;
// an <img> comes here as a picture filling its box.
void paintWebPageBackground(Canvas& canvas, const litehtml::background_paint& background,
                            const Image* picture);
// Each side of a box's border as a band of its width and colour; styles other than none and hidden are
// drawn solid, and corners square.
void paintWebPageBorders(Canvas& canvas, const litehtml::borders& borders, const litehtml::position& box);
// A list item's bullet: its picture, or a disc, circle or square filling the marker's box.
void paintWebPageMarker(Canvas& canvas, const litehtml::list_marker& marker, const Image* picture);

}  // namespace ui
