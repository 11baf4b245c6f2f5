/*
 * Shows a placeholder, hands the URL to the web image library and, for adjusting loads, reshapes
 * the view or the picture once the real one arrives. startAdjusting records the placeholder's size
 * and sets adjustPending_; image changes then pass through imageDidChange to adjustTo, which lets
 * placeholders go by and acts on the first other picture. The size has to be registered before the
 * load starts, or the placeholder would be taken for the real picture.
 */
#include "widgets/RemoteImageView.h"

#include <algorithm>
#include <cmath>

#include "foundation/ImageCSExtensions.h"
#include "platform/sdk/WebImageViews.h"

namespace lumesca {

RemoteImageView::RemoteImageView(ui::Rect frame) : ui::ImageView(frame) {}

RemoteImageView::RemoteImageView(ui::Rect frame, ui::ImagePtr placeholder)
    : ui::ImageView(frame), placeholderImage_(std::move(placeholder)) {
    setImage(placeholderImage_);
}

void RemoteImageView::setImageURL(std::optional<net::URL> url) {
    imageURL_ = std::move(url);
    // With no shared owner to pass to the loader, the view falls back to the placeholder even when
    // a URL is set.
    const auto self = selfAs(this);
    if (!imageURL_ || !self) {
        sdk::cancelImageLoad(*this);
        setImage(placeholderImage_);
        return;
    }
    sdk::setImageWithURL(std::static_pointer_cast<ui::ImageView>(self), imageURL_->absoluteString(),
                         placeholderImage_);
}

void RemoteImageView::showPicture(ui::ImagePtr picture) {
    imageURL_.reset();
    sdk::cancelImageLoad(*this);
    setImage(std::move(picture));
}

void RemoteImageView::setImageForAllSDK(std::optional<net::URL> url) {
    setImageForAllSDK_withDefaultImage(std::move(url), ui::Image::named("default_image"));
}

void RemoteImageView::setImageForAllSDK_withDefaultImage(std::optional<net::URL> url,
                                                         ui::ImagePtr defaultImage) {
    placeholderImage_ = std::move(defaultImage);
    setImageURL(std::move(url));
}

void RemoteImageView::setImageForAllSDK_withDefaultImage_WithAdjustType(std::optional<net::URL> url,
                                                                        ui::ImagePtr defaultImage,
                                                                        bool fitToPicture) {
    // Reads defaultImage before the next line moves it away.
    startAdjusting(defaultImage, fitToPicture);
    setImageForAllSDK_withDefaultImage(std::move(url), std::move(defaultImage));
}

void RemoteImageView::setImageForAllSDKWithLocalImage_withDefaultImage_WithAdjustType(
    ui::ImagePtr picture, ui::ImagePtr defaultImage, bool fitToPicture) {
    startAdjusting(defaultImage, fitToPicture);
    placeholderImage_ = std::move(defaultImage);
    setImage(std::move(picture));
}

void RemoteImageView::startAdjusting(const ui::ImagePtr& defaultImage, bool fitToPicture) {
    // No default image registers 0 × 0, which matches only pictures under one point on both sides.
    insertDefaultImageSize(defaultImage ? defaultImage->size() : ui::Size{});
    cropType_ = fitToPicture;
    adjustPending_ = true;
}

void RemoteImageView::insertDefaultImageSize(ui::Size size) {
    const ui::Size whole{std::trunc(size.width), std::trunc(size.height)};
    if (std::find(defaultSizes_.begin(), defaultSizes_.end(), whole) == defaultSizes_.end()) {
        defaultSizes_.push_back(whole);
    }
}

// One factor must fit both sides: with 100 × 50 registered, 200 × 100 counts as a placeholder but
// 200 × 150 does not.
bool RemoteImageView::chenckReturnForDefaultImg(ui::Size size) const {
    const double width = std::trunc(size.width);
    const double height = std::trunc(size.height);
    return std::any_of(defaultSizes_.begin(), defaultSizes_.end(), [&](const ui::Size& registered) {
        for (const double times : {1.0, 2.0, 3.0}) {
            if (width == times * registered.width && height == times * registered.height) {
                return true;
            }
        }
        return false;
    });
}

ui::Size RemoteImageView::imageConstrainedToSize_withImage(ui::Size size, const ui::ImagePtr& image) {
    return image ? fitted(size, image->size()) : ui::Size{};
}

// Both steps use the original ratio, and the width step can only lower the height further, so the
// result fits on both sides. A 400 × 200 picture in a 100 × 100 box becomes 200 × 100, then 100 ×
// 50.
ui::Size RemoteImageView::fitted(ui::Size box, ui::Size picture) {
    if (picture.width <= box.width && picture.height <= box.height) {
        return picture;
    }
    const double ratio = picture.width / picture.height;
    ui::Size result = picture;
    if (result.height > box.height) {
        result = {box.height * ratio, box.height};
    }
    if (result.width > box.width) {
        result = {box.width, box.width / ratio};
    }
    return result;
}

void RemoteImageView::imageDidChange() {
    ui::ImageView::imageDidChange();
    if (adjustPending_) {
        adjustTo(image());
    }
}

void RemoteImageView::adjustTo(const ui::ImagePtr& picture) {
    // The flag stays set here, so the adjustment still awaits the real picture.
    if (!picture || chenckReturnForDefaultImg(picture->size())) {
        return;
    }
    // Cleared before the setImage at the end, whose own imageDidChange would otherwise adjust
    // again.
    adjustPending_ = false;
    const ui::Size box = bounds().size;
    const ui::Rect frame = this->frame();
    const ui::Size size = picture->size();
    if (cropType_) {
        const ui::Size shown = fitted(box, size);
        // A 50 × 40 picture in a view 100 wide moves x right by 25.
        setFrame({frame.x() + (box.width - shown.width) / 2, frame.y(), shown.width, shown.height});
        return;
    }
    if (size.width <= box.width && size.height <= box.height) {
        setFrame({frame.x() + (box.width - size.width) / 2, frame.y() + (box.height - size.height) / 2,
                  size.width, size.height});
        return;
    }
    if (box.width <= 0 || box.height <= 0) {
        return;  // no proportions to cut to
    }
    // Cut to the view's proportions, centred, on the picture's own pixel grid.
    const double aspect = box.width / box.height;
    // Height of a full-width strip with the view's proportions. A 400 × 300 picture for a 100 × 50
    // view gives 200, which fits, so 50 comes off top and bottom; a 400 × 100 one is too low, so
    // its full height is kept and 100 comes off each side.
    const double fullWidthHeight = std::trunc(size.width / aspect);
    ui::Rect cut;
    if (size.height >= fullWidthHeight) {
        const double wholeWidth = std::trunc(size.width);
        cut = {(size.width - wholeWidth) / 2, (size.height - fullWidthHeight) / 2, wholeWidth,
               fullWidthHeight};
    } else {
        cut = {(size.width - size.height * aspect) / 2, 0, size.height * aspect, size.height};
    }
    setImage(ImageCSExtensions::imageAtRect(picture, cut));
}

}  // namespace lumesca
