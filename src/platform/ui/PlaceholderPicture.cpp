/*
 * Fills the area with the placeholder's ground colour, then draws the picture centred and scaled
 * to fit.
 */
#include "platform/ui/PlaceholderPicture.h"

#include <algorithm>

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
    // The smaller ratio keeps the whole picture inside: 100x50 in a 200x200 area gives min(2, 4) =
    // 2, so 200x100 with 50 free above and below.
    const double ratio = std::min(area.width() / size.width, area.height() / size.height);
    const Size fitted{size.width * ratio, size.height * ratio};
    canvas.fillRect(area, Color::packed(placeholder->fill));
    canvas.drawImage({area.x() + (area.width() - fitted.width) / 2, area.y() + (area.height() - fitted.height) / 2,
                      fitted.width, fitted.height},
                     picture);
    return true;
}

}  // namespace ui
