#pragma once

#include "platform/img/Bitmap.h"

namespace img {

// The bitmap resampled to width x height, each axis on its own: the average of the covered area where an
// axis shrinks, bilinear where it grows. Colours are weighted by their alpha, so transparent pixels do not
// bleed their colour into opaque neighbours. Empty for a size no bitmap may have; a transparent bitmap of
// the size for an empty source.
Bitmap scaled(const Bitmap& source, int width, int height);

}  // namespace img
