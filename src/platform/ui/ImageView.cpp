/*
 * Chooses which picture an image view shows and where in its bounds it goes. Measuring and drawing
 * both ask currentImage(), so they agree on the highlighted picture.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/PlaceholderPicture.h"

namespace ui {

ImageView::ImageView(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(ImagePtr image) : ImageView(Rect{{0, 0}, image ? image->size() : Size{}}) {
    image_ = std::move(image);
}

ImagePtr ImageView::currentImage() const {
    // A highlighted view without a highlighted picture goes on showing the normal one.
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size) const {
    const auto shown = currentImage();
    return shown ? shown->size() : Size{};
}

void ImageView::drawContent(Canvas& canvas) const {
    const auto shown = currentImage();
    if (!shown) {
        return;
    }
    const Size size = shown->size();
    Rect target = bounds();
    if ((contentMode() == ContentMode::ScaleAspectFit || contentMode() == ContentMode::ScaleAspectFill) &&
        size.width > 0 && size.height > 0) {
        const double ratioX = bounds().width() / size.width;
        const double ratioY = bounds().height() / size.height;
        // The smaller ratio keeps the whole picture inside, the larger covers the bounds. A 100 by
        // 50 picture in 200 by 200 has ratios 2 and 4: fit gives 200 by 100 at y 50, fill gives
        // 400 by 200 at x -100, past both sides.
        const double ratio = contentMode() == ContentMode::ScaleAspectFit ? std::min(ratioX, ratioY)
                                                                          : std::max(ratioX, ratioY);
        const Size fitted{size.width * ratio, size.height * ratio};
        target = {(bounds().width() - fitted.width) / 2, (bounds().height() - fitted.height) / 2,
                  fitted.width, fitted.height};
    } else if (contentMode() == ContentMode::Center) {
        target = {(bounds().width() - size.width) / 2, (bounds().height() - size.height) / 2, size.width,
                  size.height};
    } else if (drawPlaceholderKeepingProportions(canvas, bounds(), *shown)) {
        // The placeholder has already drawn itself; in the modes that reach this test, other
        // pictures are stretched over the bounds.
        return;
    }
    canvas.drawImage(target, *shown);
}

}  // namespace ui
