#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace halyard {

// The size fitted into the maximum, keeping the aspect: sides below 1 become 1, then the width is brought
// to the maximum width, then the height to the maximum height, the other side following (rounded down in
// single precision). 1600 x 1200 into 800 x 800 gives 800 x 600.
ui::Size IMFitSizeToMax(double width, double height, double maxWidth, double maxHeight);

// The picture, upright, drawn into an opaque bitmap of exactly width x height points at scale 1
// (transparent parts come out black). Null for no image, an image without pixels or an impossible size.
ui::ImagePtr IMScaleImageToSize(const ui::ImagePtr& image, double width, double height);

}  // namespace halyard
