#pragma once

#include "platform/ui/Image.h"

namespace lumesca {

// The picture redrawn at `width` points wide, its height in proportion, at scale 1; the post detail and
// the picture pager share it. Nothing for a picture without pixels or a width that is not positive.
ui::ImagePtr compressImage_toTargetWidth(const ui::ImagePtr& image, double width);

}  // namespace lumesca
