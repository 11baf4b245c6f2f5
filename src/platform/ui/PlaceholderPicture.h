#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

class Canvas;
class Image;

// A stand-in for a photo that has not arrived is drawn at its own proportions, centred on a band of its
// ground colour: stretched to a frame of another shape its glyph looks broken. Draws nothing and answers
// false for any other picture, which the caller draws as it would.
bool drawPlaceholderKeepingProportions(Canvas& canvas, Rect area, const Image& picture);

}  // namespace ui
