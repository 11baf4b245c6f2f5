#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// A view whose bounds origin is the content offset into a larger content size. It clips its content to its
// bounds, as the phone's do (turn clipping off to let content show beyond them). A person's drag comes from
// the test driver through drag(); animated offset changes end after kScrollAnimationDuration on the clock.
class ScrollView : public View {
  public:
    static constexpr double kScrollAnimationDuration = 0.3;

    explicit ScrollView(Rect frame = {}) : View(frame) { setClipsToBounds(true); }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
    // The largest offset the content allows (zero when it fits).
    Point maximumContentOffset() const;
    // Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

    // Listeners beside the delegate, for controls bound to the scroll view (refresh headers and footers)
    // that must follow it whoever its delegate is. Held weakly; told of each event after the delegate.
    void addScrollObserver(const std::shared_ptr<ScrollViewDelegate>& observer);
    void removeScrollObserver(const ScrollViewDelegate* observer);

    // A finger is on the content, between the start and the end of a drag.
    bool isDragging() const { return dragging_; }

    // A person dragging the content by `translation` (moving the finger up scrolls down: pass the offset
    // change), then lifting; with paging the offset settles on a page boundary after a deceleration. The
    // settling place is worked out after the end of the drag was reported, so listeners that change the
    // content inset then (a refresh header holding itself in view) are respected.
    bool drag(Point offsetChange);

  protected:
    // Called whenever the offset or the size changed (tables lay out their rows here).
    virtual void contentOffsetDidChange() {}
    Point clamped(Point offset) const;

  private:
    // Calls `event` on the delegate, then on every observer still alive.
    void notifyListeners(const std::function<void(ScrollViewDelegate&)>& event);
    Point settlingOffset(Point released) const;

    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool dragging_ = false;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<ScrollViewDelegate>> observers_;
};

}  // namespace ui
