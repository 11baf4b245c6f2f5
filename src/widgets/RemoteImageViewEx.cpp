/*
 * Passes taps on to a weakly held delegate and shows pictures handed in through getCachedImage.
 * Since setImageURL does nothing here, the inherited URL loaders still store their placeholder but
 * start no load.
 */
#include "widgets/RemoteImageViewEx.h"

#include "platform/ui/Gestures.h"
#include "platform/ui/Indicators.h"

namespace lumesca {

RemoteImageViewEx::RemoteImageViewEx(ui::Rect frame) : RemoteImageView(frame) {
    setUserInteractionEnabled(true);
}

void RemoteImageViewEx::init() {
    RemoteImageView::init();
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(selfAs(this), &RemoteImageViewEx::touchEnded);
    addGestureRecognizer(tap);
}

const std::shared_ptr<ui::ActivityIndicatorView>& RemoteImageViewEx::activityView() {
    if (!activityView_) {
        const ui::Size size = bounds().size;
        // Placed from the bounds at first use and not moved here afterwards; in a 100 × 100 view
        // its origin is (40, 40).
        activityView_ = ui::make<ui::ActivityIndicatorView>(
            ui::Rect{size.width / 2 - 10, size.height / 2 - 10, ui::ActivityIndicatorView::kSize.width,
                     ui::ActivityIndicatorView::kSize.height});
        activityView_->setColor(ui::Color::gray());
        activityView_->setHidesWhenStopped(true);
        addSubview(activityView_);
    }
    return activityView_;
}

void RemoteImageViewEx::setImageURL(std::optional<net::URL> /*url*/) {}

void RemoteImageViewEx::getCachedImage(ui::ImagePtr image) {
    // The getter makes the spinner if there was none yet, so stopping it needs no check.
    activityView()->stopAnimating();
    setImage(std::move(image));
}

void RemoteImageViewEx::touchEnded(ui::GestureRecognizer& recognizer) {
    const ui::Point where = recognizer.locationInView(this);
    const ui::Size size = bounds().size;
    if (where.x > 0 && where.x < size.width && where.y > 0 && where.y < size.height) {
        callEvent();
    }
}

void RemoteImageViewEx::callEvent() {
    // The locked pointer keeps the delegate alive during the call.
    if (auto listener = exDelegate()) {
        listener->imageExViewDidOk(*this);
    }
}

}  // namespace lumesca
