/*
 * Draws a progress bar, a spinner and a row of page dots from their stored state. The spinner and
 * the page control also manage their own visibility, so their setters may hide or show the view as
 * well as store a value. The page control keeps its current page within the page count through
 * every setter and sends an event only when a touch changes the page.
 */
#include "platform/ui/Indicators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Canvas.h"

namespace ui {

void ProgressView::setProgress(double progress, bool) {
    progress_ = std::clamp(progress, 0.0, 1.0);
}

void ProgressView::drawContent(Canvas& canvas) const {
    canvas.fillRect(bounds(), trackTint_);
    // Painted over the full-width track: at 0.25 the left quarter shows the progress tint.
    canvas.fillRect({0, 0, bounds().width() * progress_, bounds().height()}, progressTint_);
}

// Only the origin of the given frame counts, as the size is fixed. The view stays hidden until
// startAnimating().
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
    // Takes effect at once: turning it off shows the spinner even while it is stopped, turning it
    // on hides one that is not spinning.
    setHidden(hides && !spinning_);
}

void ActivityIndicatorView::drawContent(Canvas& canvas) const {
    constexpr int kSpokes = 12;
    const double side = std::min(bounds().width(), bounds().height());
    const Point middle = bounds().center();
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // From the top, going back against the turn; the last spokes are the faintest.
        const double angle = -std::numbers::pi / 2 - spoke * 2 * std::numbers::pi / kSpokes;
        const double dx = std::cos(angle);
        const double dy = std::sin(angle);
        // Fades evenly from the full alpha at spoke 0 to 0.3 of it at spoke 11, where 0.7 * 11 /
        // 11 is taken off.
        const Color shade = color_.withAlpha(color_.alphaComponent() * (1.0 - 0.7 * spoke / (kSpokes - 1)));
        // All lengths follow the shorter side, so the spinner keeps its shape: a side of 20 gives
        // spokes from 5.4 to 8.4 off the middle, 1.8 thick.
        canvas.strokeLine({middle.x + dx * side * 0.27, middle.y + dy * side * 0.27},
                          {middle.x + dx * side * 0.42, middle.y + dy * side * 0.42}, side * 0.09, shade);
    }
}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Fewer pages may leave the current one past the end: page 4 of 5 becomes page 2 when 3
    // remain. With no pages it is 0.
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

void PageControl::drawContent(Canvas& canvas) const {
    if (pages_ <= 0) {
        return;
    }
    // The pitch runs from one dot's left edge to the next, so five dots span four pitches and one
    // diameter.
    const double width = kDotPitch * (pages_ - 1) + kDotDiameter;
    const double left = bounds().midX() - width / 2;
    const double top = bounds().midY() - kDotDiameter / 2;
    for (int page = 0; page < pages_; ++page) {
        canvas.fillRoundedRect({left + page * kDotPitch, top, kDotDiameter, kDotDiameter}, kDotDiameter / 2,
                               page == current_ ? currentPageTint_ : pageTint_);
    }
}

void PageControl::updateVisibility() {
    // Only what the control hid for a single page comes back with more pages: a control its owner hid
    // stays hidden whatever its pages.
    const bool single = hidesForSinglePage_ && pages_ <= 1;
    if (single && !isHidden()) {
        setHidden(true);
        // Set only when this call did the hiding, which is what later allows the control to show
        // itself again.
        hiddenForSinglePage_ = true;
    } else if (!single && hiddenForSinglePage_) {
        hiddenForSinglePage_ = false;
        setHidden(false);
    }
}

void PageControl::endTracking(Point location, bool inside) {
    if (!inside || pages_ == 0) {
        return;
    }
    const int before = current_;
    // A touch ending in the left half goes back a page, and one at the exact middle or beyond goes
    // forward. The setter clamps at the first and last page, so a touch there changes nothing and
    // sends no event.
    setCurrentPage(location.x < bounds().width() / 2 ? current_ - 1 : current_ + 1);
    if (current_ != before) {
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
}

}  // namespace ui
