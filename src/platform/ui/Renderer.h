#pragma once

#include "platform/img/Bitmap.h"

namespace ui {

class View;

// Draws a view and everything shown inside it into a bitmap of its size times `scale`: background
// colours, borders, images and text (each character a filled box in its colour, laid out by the text
// metrics), honouring hidden, alpha and clipping. Deterministic, so tests may compare pixels.
img::Bitmap render(View& view, double scale = 1.0);

}  // namespace ui
