#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace lumesca {

// Where a picture stands on page `page` of a full-screen pager of `screen`
// pages: scaled up or down, its proportions kept, to just fit the screen, and
// centred on its page. A picture without a size stands as an empty frame in the
// page's centre.
ui::Rect fittedPictureFrame(const ui::ImagePtr& picture, ui::Size screen, std::size_t page);

}  // namespace lumesca
