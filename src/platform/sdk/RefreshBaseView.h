#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/os/Clock.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
}  // namespace ui

namespace sdk {

// The states of a refresh control, numbered as the app's subclasses know them.
enum class RefreshState : int { Pulling = 1, Normal = 2, Refreshing = 3 };

class RefreshBaseView;

// Told when a control starts refreshing (a person pulled far enough and let go, or beginRefreshing()).
class RefreshViewDelegate {
  public:
    virtual ~RefreshViewDelegate() = default;
    virtual void refreshViewBeginRefreshing(RefreshBaseView& refreshView) = 0;
};

// The pull-to-refresh header and load-more footer: a strip bound to one scroll view, past its top or its
// end, with a status text, an arrow and a spinner. While a person drags the content beyond the strip's
// height the state is Pulling; letting go then starts Refreshing, which keeps the strip in view (by
// widening the scroll view's content inset) and tells the delegate and the callback. endRefreshing() goes
// back to Normal and gives the scroll view its original inset again.
//
// Subclasses may override setState() to change how states look; they call the base first. Main thread only.
class RefreshBaseView : public ui::View, public ui::ScrollViewDelegate {
  public:
    static constexpr double kViewHeight = 64;
    static constexpr double kAnimationDuration = 0.25;

    using Callback = std::function<void(RefreshBaseView&)>;

    void init() override;

    // Puts the control into `scrollView` and follows its scrolling; records the scroll view's content
    // inset as the one to come back to.
    void attachTo(const std::shared_ptr<ui::ScrollView>& scrollView);
    void detach();
    std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    const ui::EdgeInsets& scrollViewOriginalInset() const { return originalInset_; }

    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowImage() const { return arrowImage_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }
    // When the last refresh ended; none before.
    const std::optional<os::Seconds>& lastUpdateTime() const { return lastUpdateTime_; }
    void setLastUpdateTime(std::optional<os::Seconds> time) { lastUpdateTime_ = time; }

    RefreshState state() const { return state_; }
    virtual void setState(RefreshState state);
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void beginRefreshing() { setState(RefreshState::Refreshing); }
    void endRefreshing() { setState(RefreshState::Normal); }

    void setDelegate(std::weak_ptr<RefreshViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<RefreshViewDelegate> delegate() const { return delegate_.lock(); }
    void setBeginRefreshingCallback(Callback callback) { callback_ = std::move(callback); }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  protected:
    // How far the content is pulled beyond the edge the control sits at; positive when pulled.
    virtual double pulledDistance(const ui::ScrollView& scrollView) const = 0;
    // The control's frame in the scroll view.
    virtual ui::Rect frameIn(const ui::ScrollView& scrollView) const = 0;
    // The content inset that keeps the control in view while refreshing.
    virtual ui::EdgeInsets refreshingInset() const = 0;
    virtual std::string statusText(RefreshState state) const = 0;

  private:
    void follow(ui::ScrollView& scrollView);
    void applyInset(const ui::EdgeInsets& inset, bool revealControl);

    std::weak_ptr<ui::ScrollView> scrollView_;
    ui::EdgeInsets originalInset_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::ImageView> arrowImage_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    std::optional<os::Seconds> lastUpdateTime_;
    RefreshState state_ = RefreshState::Normal;
    std::weak_ptr<RefreshViewDelegate> delegate_;
    Callback callback_;
};

// Pull down past the top to refresh.
class RefreshHeaderView : public RefreshBaseView {
  protected:
    double pulledDistance(const ui::ScrollView& scrollView) const override;
    ui::Rect frameIn(const ui::ScrollView& scrollView) const override;
    ui::EdgeInsets refreshingInset() const override;
    std::string statusText(RefreshState state) const override;
};

// Pull up past the end to load more.
class RefreshFooterView : public RefreshBaseView {
  protected:
    double pulledDistance(const ui::ScrollView& scrollView) const override;
    ui::Rect frameIn(const ui::ScrollView& scrollView) const override;
    ui::EdgeInsets refreshingInset() const override;
    std::string statusText(RefreshState state) const override;

  private:
    // Where the content ends for the footer: its height, or the visible height when the content is shorter.
    static double contentEnd(const ui::ScrollView& scrollView, const ui::EdgeInsets& inset);
};

}  // namespace sdk
