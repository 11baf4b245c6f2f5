#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace os {
class Timer;
}

namespace ui {
class GestureRecognizer;
class ImageView;
class PageControl;
}  // namespace ui

namespace lumesca {

class CycleScrollView;

class CycleScrollViewDelegate {
  public:
    virtual ~CycleScrollViewDelegate() = default;
    // A tap on the picture in view; `index` is its place in the list.
    virtual void cycleScrollView_DidTapImageView(CycleScrollView& view, int index) = 0;
    // The picture in view changed (or was put back in view after a move).
    virtual void cycleScrollview_ValueChanged(CycleScrollView& view, int index) = 0;
};

// The endless banner carousel: three pages side by side whose middle one is in view. After every move
// the middle page is put back in view and the pictures shift instead, so the user can swipe either way
// without an end. A page timer turns to the next picture 2 s after the picture in view has loaded, and is
// held while the user drags; it runs only while there is more than one picture. Main thread only.
class CycleScrollView : public ui::View, public ui::ScrollViewDelegate {
  public:
    static constexpr const char* kPlaceholderImageName = "app_one.jpg";
    static constexpr const char* kUnnamedPage = "广告";
    static constexpr double kRearmDelay = 2.0;
    static constexpr double kPageControlHeight = 8;
    static constexpr double kPageControlBottomMargin = 5;

    explicit CycleScrollView(ui::Rect frame);
    ~CycleScrollView() override;
    void init() override;

    void setDelegate(std::weak_ptr<CycleScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // A new list; with more than one picture the page timer repeats at `interval` (any earlier timer is
    // replaced), with one or none there is no page timer.
    void setImageUrlNames_animationDuration(const std::vector<std::string>& urls, double interval);
    // A new list without touching the page timer. A text that is not a URL keeps its page, with the
    // placeholder, so that page numbers still match the list the caller holds.
    void setImageUrlNames(const std::vector<std::string>& urls);
    // What a screen reader says for each picture of the list (an advertisement's title), in the list's
    // order; a picture without one is read out as "广告".
    void setPageNames(std::vector<std::string> names);
    // Whether a tap on a picture reaches the delegate. A screen whose pictures open nothing turns it off, so
    // that they are pictures to a person, not controls.
    void setPagesAnswerTaps(bool answer);

    void pauseTime();
    void startTime();
    void startTimeWithDelay(double seconds);
    void refresh();

    int currentPageIndex() const { return currentPageIndex_; }
    // The list as given, a text that is not a URL left empty.
    const std::vector<std::string>& imageUrls() const { return imageUrls_; }
    // The pictures of the left, middle and right page.
    const std::array<std::string, 3>& contentImageUrls() const { return contentImageUrls_; }
    const std::shared_ptr<ui::ScrollView>& cycleScrollView() const { return cycleScrollView_; }
    const std::shared_ptr<ui::PageControl>& scrollPage() const { return scrollPage_; }
    // Left, middle and right.
    const std::array<std::shared_ptr<ui::ImageView>, 3>& imageViews() const { return imageViews_; }
    bool hasPageTimer() const;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  private:
    double pageWidth() const;
    void createTime(double interval);
    void stopTime();
    void timing();
    void makeImageViews();
    void setupPage();
    void refreshImage();
    void refreshContentImageUrls();
    // Names the left, middle and right pictures after the list's pages `shown`.
    void refreshPageNames(const std::array<int, 3>& shown);
    void refreshImageView();
    // Loads the picture of one page (0 left, 1 middle, 2 right); `then` runs when the load has ended, if
    // the carousel is still there.
    void loadPage(std::size_t page, std::function<void(CycleScrollView&)> then);
    void refreshLocation();
    void refreshPage();
    void imageViewTapAction(ui::GestureRecognizer& recognizer);

    std::weak_ptr<CycleScrollViewDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> cycleScrollView_;
    std::shared_ptr<ui::PageControl> scrollPage_;
    std::array<std::shared_ptr<ui::ImageView>, 3> imageViews_;
    int currentPageIndex_ = 0;
    std::vector<std::string> imageUrls_;
    std::array<std::string, 3> contentImageUrls_;
    std::vector<std::string> pageNames_;
    bool pagesAnswerTaps_ = true;
    std::shared_ptr<os::Timer> time_;
};

}  // namespace lumesca
