/*
 * Runs the refresh strip as a state machine driven by scroll callbacks. attachTo() records the
 * inset and starts observing; each scroll then places the strip anew and compares the pulled
 * distance with kViewHeight to move between Normal and Pulling, and letting go moves Pulling on to
 * Refreshing. State changes pass through setState(), which updates the views, the inset and the
 * listeners, while header and footer supply geometry and texts. init() has to run first, because
 * attaching and state changes use the views it creates.
 */
#include "platform/sdk/RefreshBaseView.h"

#include <algorithm>
#include <numbers>

#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"

namespace sdk {
namespace {

constexpr double kArrowSide = 32;

}  // namespace

void RefreshBaseView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    statusLabel_ = ui::make<ui::Label>();
    statusLabel_->setFont(ui::Font::boldSystem(13));
    statusLabel_->setTextColor(ui::Color::rgb(150, 150, 150));
    statusLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(statusLabel_);
    arrowImage_ = ui::make<ui::ImageView>(ui::Image::named("refresh_arrow"));
    addSubview(arrowImage_);
    activityView_ = ui::make<ui::ActivityIndicatorView>();
    addSubview(activityView_);
}

void RefreshBaseView::attachTo(const std::shared_ptr<ui::ScrollView>& scrollView) {
    // Leaves an earlier scroll view first, so the control observes one at a time. Attaching to
    // null is therefore just a detach.
    detach();
    if (!scrollView) {
        return;
    }
    scrollView_ = scrollView;
    // Read once here: pulled distances and the inset put back after a refresh rest on this value,
    // not on the scroll view's current inset.
    originalInset_ = scrollView->contentInset();
    const auto self = selfAs(this);
    scrollView->addSubview(self);
    scrollView->addScrollObserver(self);
    statusLabel_->setText(statusText(state_));
    follow(*scrollView);
}

void RefreshBaseView::detach() {
    if (auto scroll = scrollView()) {
        scroll->removeScrollObserver(this);
        // A strip that has since been moved to another parent stays there.
        if (superview() == scroll) {
            removeFromSuperview();
        }
    }
    scrollView_.reset();
}

void RefreshBaseView::follow(ui::ScrollView& scrollView) {
    const ui::Rect frame = frameIn(scrollView);
    setFrame(frame);
    statusLabel_->setFrame({0, 0, frame.width(), frame.height()});
    // The arrow starts 100 left of the middle: in a strip 320 wide and 64 high it sits at x 60, y
    // 16. The spinner is centred on the same spot, so it takes the arrow's place.
    arrowImage_->setFrame(
        {frame.width() / 2 - 100, (frame.height() - kArrowSide) / 2, kArrowSide, kArrowSide});
    activityView_->setFrame(
        {frame.width() / 2 - 100 + (kArrowSide - ui::ActivityIndicatorView::kSize.width) / 2,
         (frame.height() - ui::ActivityIndicatorView::kSize.height) / 2,
         ui::ActivityIndicatorView::kSize.width, ui::ActivityIndicatorView::kSize.height});
}

void RefreshBaseView::applyInset(const ui::EdgeInsets& inset, bool revealControl) {
    auto scroll = scrollView();
    if (!scroll) {
        return;
    }
    // The block captures locals by reference, so it has to run before animate() returns.
    ui::View::animate(kAnimationDuration, [&scroll, &inset, revealControl, this] {
        scroll->setContentInset(inset);
        if (revealControl) {
            scroll->scrollRectToVisible(frame(), false);
        } else {
            // Brings the offset back into the range the new inset allows: with a top inset of 0,
            // an offset of -64 becomes 0 and no gap stays where the strip was.
            scroll->setContentOffset(ui::Point{
                scroll->contentOffset().x,
                std::clamp(scroll->contentOffset().y, -inset.top, scroll->maximumContentOffset().y)});
        }
    });
}

void RefreshBaseView::setState(RefreshState state) {
    // Setting the same state again does nothing, so a second beginRefreshing() tells no one and a
    // repeated endRefreshing() keeps the earlier update time.
    if (state == state_) {
        return;
    }
    const RefreshState old = state_;
    // Stored before the views and the inset change, so a scroll callback raised by those changes
    // already sees the new state.
    state_ = state;
    statusLabel_->setText(statusText(state));
    if (auto scroll = scrollView()) {
        // The strip has to be in place before the Refreshing case scrolls its frame into view.
        follow(*scroll);
    }
    switch (state) {
        case RefreshState::Normal:
            arrowImage_->setHidden(false);
            activityView_->stopAnimating();
            ui::View::animate(kAnimationDuration,
                              [this] { arrowImage_->setTransform(ui::AffineTransform::identity()); });
            // Only the end of a refresh sets the time and restores the inset; a pull that was
            // eased back never widened it.
            if (old == RefreshState::Refreshing) {
                lastUpdateTime_ = os::now();
                applyInset(originalInset_, false);
            }
            break;
        case RefreshState::Pulling:
            ui::View::animate(kAnimationDuration, [this] {
                arrowImage_->setTransform(ui::AffineTransform::rotation(std::numbers::pi));
            });
            break;
        case RefreshState::Refreshing: {
            arrowImage_->setHidden(true);
            arrowImage_->setTransform(ui::AffineTransform::identity());
            activityView_->startAnimating();
            applyInset(refreshingInset(), true);
            // The callback or the delegate may drop the last outside reference to this control;
            // this one keeps it alive until both have been told. The delegate is told even if the
            // callback has already ended the refresh.
            const auto keepAlive = selfAs(this);
            if (callback_) {
                callback_(*this);
            }
            if (auto listener = delegate()) {
                listener->refreshViewBeginRefreshing(*this);
            }
            break;
        }
    }
}

void RefreshBaseView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    follow(scrollView);
    // During a refresh, scrolling only moves the strip; leaving the state takes a call such as
    // endRefreshing().
    if (state_ == RefreshState::Refreshing) {
        return;
    }
    const double pulled = pulledDistance(scrollView);
    if (scrollView.isDragging()) {
        // The limit itself does not count as pulled: 65 switches to Pulling, and easing back to 64
        // returns to Normal.
        if (state_ == RefreshState::Normal && pulled > kViewHeight) {
            setState(RefreshState::Pulling);
        } else if (state_ == RefreshState::Pulling && pulled <= kViewHeight) {
            setState(RefreshState::Normal);
        }
    } else if (state_ == RefreshState::Pulling) {
        // A scroll that arrives after the finger has lifted starts the refresh here;
        // scrollViewDidEndDragging() does it when the end of the drag is reported first. Whichever
        // comes second finds Refreshing and does nothing.
        setState(RefreshState::Refreshing);
    }
}

void RefreshBaseView::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    if (state_ == RefreshState::Pulling) {
        setState(RefreshState::Refreshing);
    }
}

double RefreshHeaderView::pulledDistance(const ui::ScrollView& scrollView) const {
    // At rest the offset equals minus the top inset. With an inset of 20, offset -20 gives 0 and
    // offset -90 gives 70.
    return -(scrollView.contentOffset().y + scrollViewOriginalInset().top);
}

ui::Rect RefreshHeaderView::frameIn(const ui::ScrollView& scrollView) const {
    return {0, -kViewHeight, scrollView.bounds().width(), kViewHeight};
}

ui::EdgeInsets RefreshHeaderView::refreshingInset() const {
    ui::EdgeInsets inset = scrollViewOriginalInset();
    inset.top += kViewHeight;
    return inset;
}

std::string RefreshHeaderView::statusText(RefreshState state) const {
    switch (state) {
        case RefreshState::Pulling:
            return "松开即可刷新";
        case RefreshState::Refreshing:
            return "刷新中";
        case RefreshState::Normal:
            break;
    }
    return "下拉刷新";
}

double RefreshFooterView::contentEnd(const ui::ScrollView& scrollView, const ui::EdgeInsets& inset) {
    // With 480 visible and a top inset of 64, content of 300 ends at 416 for the footer and
    // content of 900 ends at 900.
    return std::max(scrollView.contentSize().height, scrollView.bounds().height() - inset.top - inset.bottom);
}

double RefreshFooterView::pulledDistance(const ui::ScrollView& scrollView) const {
    const ui::EdgeInsets& inset = scrollViewOriginalInset();
    // The offset at which the content's end meets the bottom of the view. In the same example it
    // is 420 for content of 900, so offset 490 is a pull of 70; for content of 300 it is -64, the
    // resting offset at the top.
    const double restingOffset = contentEnd(scrollView, inset) + inset.bottom - scrollView.bounds().height();
    return scrollView.contentOffset().y - restingOffset;
}

ui::Rect RefreshFooterView::frameIn(const ui::ScrollView& scrollView) const {
    return {0, contentEnd(scrollView, scrollViewOriginalInset()), scrollView.bounds().width(), kViewHeight};
}

ui::EdgeInsets RefreshFooterView::refreshingInset() const {
    ui::EdgeInsets inset = scrollViewOriginalInset();
    // Content of 300 whose footer starts at 416 gets 116 here and 64 below, so the scrollable
    // range ends at 480, the strip's lower edge. When detached, only the strip's height is added.
    if (auto scroll = scrollView()) {
        // A short list keeps the footer right under its content.
        inset.bottom += contentEnd(*scroll, inset) - scroll->contentSize().height;
    }
    inset.bottom += kViewHeight;
    return inset;
}

std::string RefreshFooterView::statusText(RefreshState state) const {
    switch (state) {
        case RefreshState::Pulling:
            return "松开即可加载";
        case RefreshState::Refreshing:
            return "加载中";
        case RefreshState::Normal:
            break;
    }
    return "上拉加载更多";
}

}  // namespace sdk
