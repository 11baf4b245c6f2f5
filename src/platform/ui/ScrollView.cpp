/*
 * Keeps a content offset in the bounds origin, moves it for callers and for drags, and tells the
 * delegate and then the observers about each change. Offset changes funnel through
 * setContentOffset(), which stores what it is given; the limits are applied beforehand by
 * clamped(), which scrollRectToVisible() and settlingOffset() use. A drag is played out in one
 * call: begin, move, end, then a second move if the released offset is not a resting place.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Animator.h"

namespace ui {

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
    contentOffsetDidChange();
}

// Insets widen the range on both sides. With content 500 high, a bottom inset of 20 and bounds 400
// high, the largest y is 120. The outer max keeps it from falling below the negative leading
// inset, which clamped() needs because std::clamp requires its low bound not to exceed its high
// one.
Point ScrollView::maximumContentOffset() const {
    return {std::max(-contentInset_.left, contentSize_.width + contentInset_.right - bounds().width()),
            std::max(-contentInset_.top, contentSize_.height + contentInset_.bottom - bounds().height())};
}

Point ScrollView::clamped(Point offset) const {
    const Point most = maximumContentOffset();
    return {std::clamp(offset.x, -contentInset_.left, most.x),
            std::clamp(offset.y, -contentInset_.top, most.y)};
}

void ScrollView::addScrollObserver(const std::shared_ptr<ScrollViewDelegate>& observer) {
    if (observer) {
        // Removing first keeps an observer from being listed twice, and drops entries whose owner
        // has gone.
        removeScrollObserver(observer.get());
        observers_.push_back(observer);
    }
}

void ScrollView::removeScrollObserver(const ScrollViewDelegate* observer) {
    std::erase_if(observers_, [observer](const std::weak_ptr<ScrollViewDelegate>& held) {
        const auto alive = held.lock();
        return !alive || alive.get() == observer;
    });
}

void ScrollView::notifyListeners(const std::function<void(ScrollViewDelegate&)>& event) {
    if (auto listener = delegate()) {
        event(*listener);
    }
    // A copy: an observer may detach itself (or another) while it hears the event.
    const auto observers = observers_;
    for (const auto& held : observers) {
        if (auto observer = held.lock()) {
            event(*observer);
        }
    }
}

// The offset is not clamped here, so a bouncing drag can go past the edge. Even when animated, it
// changes at once; only the end-of-animation event waits for the clock.
void ScrollView::setContentOffset(Point offset, bool animated) {
    Rect moved = bounds();
    const bool changed = moved.origin != offset;
    moved.origin = offset;
    setBounds(moved);
    if (changed) {
        contentOffsetDidChange();
        notifyListeners([this](ScrollViewDelegate& listener) { listener.scrollViewDidScroll(*this); });
    }
    if (animated) {
        std::weak_ptr<ScrollView> weak = selfAs(this);
        Animator::shared().finishAfter(kScrollAnimationDuration, [weak] {
            if (auto scroll = weak.lock()) {
                scroll->notifyListeners([&scroll](ScrollViewDelegate& listener) {
                    listener.scrollViewDidEndScrollingAnimation(*scroll);
                });
            }
        });
    }
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point offset = contentOffset();
    const Size size = bounds().size;
    if (rect.maxY() > offset.y + size.height) {
        offset.y = rect.maxY() - size.height;
    }
    // Checked after the far edge, so a rect taller than the bounds ends up showing its top.
    if (rect.minY() < offset.y) {
        offset.y = rect.minY();
    }
    if (rect.maxX() > offset.x + size.width) {
        offset.x = rect.maxX() - size.width;
    }
    if (rect.minX() < offset.x) {
        offset.x = rect.minX();
    }
    setContentOffset(clamped(offset), animated);
}

Point ScrollView::settlingOffset(Point released) const {
    if (!pagingEnabled_) {
        return clamped(released);
    }
    const Size page = bounds().size;
    // With pages 320 wide, a release at 500 is 1.56 pages, rounds to 2 and settles at 640 if the
    // content reaches that far. A zero size skips the division.
    auto snap = [](double value, double size) { return size > 0 ? std::round(value / size) * size : value; };
    return clamped({snap(released.x, page.width), snap(released.y, page.height)});
}

bool ScrollView::drag(Point offsetChange) {
    if (!scrollEnabled_ || !isReachable()) {
        return false;
    }
    // A listener may release the last other owner during the events below.
    const auto keepAlive = selfAs(this);
    dragging_ = true;
    notifyListeners([this](ScrollViewDelegate& listener) { listener.scrollViewWillBeginDragging(*this); });
    const Point start = contentOffset();
    Point target{start.x + offsetChange.x, start.y + offsetChange.y};
    if (!bounces_) {
        target = clamped(target);
    }
    setContentOffset(target);
    dragging_ = false;
    const bool decelerates = settlingOffset(target) != contentOffset();
    notifyListeners([this, decelerates](ScrollViewDelegate& listener) {
        listener.scrollViewDidEndDragging(*this, decelerates);
    });
    const Point settled = settlingOffset(contentOffset());
    if (settled != contentOffset()) {
        setContentOffset(settled);
        notifyListeners(
            [this](ScrollViewDelegate& listener) { listener.scrollViewDidEndDecelerating(*this); });
    }
    return true;
}

}  // namespace ui
