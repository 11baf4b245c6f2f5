/*
 * Shows one photo in an image view that is made on first use and then kept, so a reused cell gets
 * a new frame and picture, not a second view on top.
 */
#include "widgets/ImageCollectionViewCell.h"

#include "platform/ui/ImageView.h"

namespace lumesca {

const std::shared_ptr<ui::ImageView>& ImageCollectionViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ui::make<ui::ImageView>();
        imageView_->setCornerRadius(5);
        imageView_->setClipsToBounds(true);
        contentView()->addSubview(imageView_);
    }
    return imageView_;
}

void ImageCollectionViewCell::createCell_withSize(ui::ImagePtr image, ui::Size size) {
    imageView()->setFrame({{0, 0}, size});
    imageView()->setImage(std::move(image));
}

}  // namespace lumesca
