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

// How a screen's full-size pictures open: the class space keeps the controls on screen and marks album
// photos; the chat screen and the discussions let the controls hide.
struct ModalPhotoBrowserStyle {
    bool alwaysShowControls = true;
    bool albumMarks = false;  // the browser's own-album and album-photo flags
};

// Presents the photo browser over `host`, modally on black, at `index` of the `count` photos that `photos`
// hands out: action button, no arrows, no selection, no grid, photos zoomed to fill, swipe to dismiss; it fades
// in from 0.2 over 0.25 s. Nothing opens when there is no photo.
void presentModalPhotoBrowser(ui::ViewController& host, std::weak_ptr<sdk::PhotoBrowserDelegate> photos,
                              std::size_t index, std::size_t count, ModalPhotoBrowserStyle style);

}  // namespace lumesca
