#pragma once

#include <cstddef>
#include <memory>

namespace sdk {
class PhotoBrowserDelegate;
}
namespace ui {
class ViewController;
}

namespace lumesca {

// Presents the photo browser of a class-space post over `host`, modally on black, at `index` of the `count`
// photos that `photos` hands out: action button, no arrows, no selection, no grid, controls always shown,
// photos zoomed to fill, swipe to dismiss; it fades in from 0.2 over 0.25 s. `albumMarks` sets the browser's
// own-album and album-photo flags.
void presentClassSpacePhotoBrowser(ui::ViewController& host, std::weak_ptr<sdk::PhotoBrowserDelegate> photos,
                                   std::size_t index, std::size_t count, bool albumMarks);

}  // namespace lumesca
