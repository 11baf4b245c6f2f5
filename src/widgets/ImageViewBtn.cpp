/*
 * Gives a button an image view of its own that fills its bounds. currentImageView makes it on
 * first use, and init calls that once so that the view is there from the start.
 */
#include "widgets/ImageViewBtn.h"

#include "platform/ui/ImageView.h"

namespace lumesca {

void ImageViewBtn::init() {
    Button::init();
    currentImageView();
}

const std::shared_ptr<ui::ImageView>& ImageViewBtn::currentImageView() {
    if (!currentImageView_) {
        currentImageView_ = ui::make<ui::ImageView>(bounds());
        currentImageView_->setBackgroundColor(ui::Color::clear());
        // It grows and shrinks with the button.
        currentImageView_->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
        addSubview(currentImageView_);
    }
    return currentImageView_;
}

}  // namespace lumesca
