#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/os/RunLoop.h"

namespace ui {

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
    contentOffsetDidChange();
}

Point ScrollView::maximumContentOffset() const {
    return {std::max(-contentInset_.left, contentSize_.width + contentInset_.right - bounds().width()),
            std::max(-contentInset_.top, contentSize_.height + contentInset_.bottom - bounds().height())};
}

Point ScrollView::clamped(Point offset) const {
    const Point most = maximumContentOffset();
    return {std::clamp(offset.x, -contentInset_.left, most.x),
            std::clamp(offset.y, -contentInset_.top, most.y)};
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    Rect moved = bounds();
    const bool changed = moved.origin != offset;
    moved.origin = offset;
    setBounds(moved);
    if (changed) {
        contentOffsetDidChange();
        if (auto listener = delegate()) {
            listener->scrollViewDidScroll(*this);
        }
    }
    if (animated) {
        std::weak_ptr<ScrollView> weak = selfAs(this);
        os::dispatch_after(kScrollAnimationDuration, [weak] {
            if (auto scroll = weak.lock()) {
                if (auto listener = scroll->delegate()) {
                    listener->scrollViewDidEndScrollingAnimation(*scroll);
                }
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

bool ScrollView::drag(Point offsetChange) {
    if (!scrollEnabled_ || !isReachable()) {
        return false;
    }
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate()) {
        listener->scrollViewWillBeginDragging(*this);
    }
    const Point start = contentOffset();
    Point target{start.x + offsetChange.x, start.y + offsetChange.y};
    if (!bounces_) {
        target = clamped(target);
    }
    setContentOffset(target);
    if (pagingEnabled_) {
        const Size page = bounds().size;
        auto snap = [](double value, double size) {
            return size > 0 ? std::round(value / size) * size : value;
        };
        target = clamped({snap(target.x, page.width), snap(target.y, page.height)});
    } else {
        target = clamped(target);
    }
    const bool decelerates = target != contentOffset();
    if (auto listener = delegate()) {
        listener->scrollViewDidEndDragging(*this, decelerates);
    }
    if (decelerates) {
        setContentOffset(target);
        if (auto listener = delegate()) {
            listener->scrollViewDidEndDecelerating(*this);
        }
    }
    return true;
}

}  // namespace ui
