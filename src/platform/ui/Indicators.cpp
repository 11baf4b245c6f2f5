#include "platform/ui/Indicators.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace ui {

void ProgressView::setProgress(double progress, bool) {
    progress_ = std::clamp(progress, 0.0, 1.0);
}

void ProgressView::drawContent(Canvas& canvas) const {
    canvas.fillRect(bounds(), trackTint_);
    canvas.fillRect({0, 0, bounds().width() * progress_, bounds().height()}, progressTint_);
}

ActivityIndicatorView::ActivityIndicatorView(Rect frame) : View(Rect{frame.origin, kSize}) {
    setHidden(true);
}

void ActivityIndicatorView::startAnimating() {
    spinning_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    spinning_ = false;
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    setHidden(hides && !spinning_);
}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    updateVisibility();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    updateVisibility();
}

void PageControl::updateVisibility() {
    setHidden(hidesForSinglePage_ && pages_ <= 1);
}

void PageControl::endTracking(Point location, bool inside) {
    if (!inside || pages_ == 0) {
        return;
    }
    const int before = current_;
    setCurrentPage(location.x < bounds().width() / 2 ? current_ - 1 : current_ + 1);
    if (current_ != before) {
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
}

}  // namespace ui
