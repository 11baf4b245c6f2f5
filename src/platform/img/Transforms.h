#pragma once

#include "platform/img/Bitmap.h"
#include "platform/img/Orientation.h"

namespace img {

// The part of the bitmap inside the rectangle, the rectangle first clamped to the bitmap's bounds. Empty
// when nothing of the rectangle lies inside.
Bitmap cropped(const Bitmap& source, int x, int y, int width, int height);

// The bitmap turned and flipped as `orientation` says, so that the result is seen correctly with
// orientation Up. Left and Right (and their mirrored forms) swap width and height.
Bitmap upright(const Bitmap& source, Orientation orientation);

}  // namespace img
