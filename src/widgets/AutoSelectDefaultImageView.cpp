/*
 * Shows a remote picture with a placeholder drawn at random from the view's own list.
 */
#include "widgets/AutoSelectDefaultImageView.h"

#include "platform/os/Random.h"

namespace lumesca {

void AutoSelectDefaultImageView::setImageForAllSDK_withDefaultImage_WithAdjustType(
    std::optional<net::URL> url, ui::ImagePtr /*defaultImage*/, bool fitToPicture) {
    // Drawn anew on each call; the caller's default picture is ignored.
    const auto drawn = os::randomBelow(static_cast<std::uint32_t>(m_arrDefaultImg.size()));
    RemoteImageView::setImageForAllSDK_withDefaultImage_WithAdjustType(
        std::move(url), ui::Image::named(m_arrDefaultImg[drawn]), fitToPicture);
}

}  // namespace lumesca
