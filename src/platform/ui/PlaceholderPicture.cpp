#include "platform/ui/PlaceholderPicture.h"

#include <algorithm>
#include <cstdint>

#include "platform/ui/Artwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace ui {

bool drawPlaceholderKeepingProportions(Canvas& canvas, Rect area, const Image& picture) {
    const ArtworkEntry* placeholder = findArtwork(picture.name());
    const Size size = picture.size();
    if (placeholder == nullptr || !placeholder->keepsProportions || size.width <= 0 || size.height <= 0) {
        return false;
    }
    const double ratio = std::min(area.width() / size.width, area.height() / size.height);
    const Size fitted{size.width * ratio, size.height * ratio};
    const std::uint32_t fill = placeholder->fill;
    canvas.fillRect(area, Color::rgb((fill >> 24) & 0xFF, (fill >> 16) & 0xFF, (fill >> 8) & 0xFF,
                                     (fill & 0xFF) / 255.0));
    canvas.drawImage({area.x() + (area.width() - fitted.width) / 2, area.y() + (area.height() - fitted.height) / 2,
                      fitted.width, fitted.height},
                     picture);
    return true;
}

}  // namespace ui
