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
class ImageView;
class PageControl;
}  // namespace ui

namespace lumesca {

// The message-centre tab's advertisement header: a paging strip of three pictures (the previous, the
// current and the next advertisement, the last followed by the first) whose middle one is in view, a page
// control, and a timer that turns to the next advertisement every 5 s on the run loop's clock, animated.
// After each turn or swipe the middle page is put back in view and the pictures shift. Main thread only.
class ChatAdsCarousel : public ui::View, public ui::ScrollViewDelegate {
  public:
    static constexpr double kHeightPerWidth = 0.44;
    static constexpr double kTurnInterval = 5.0;
    static constexpr const char* kPlaceholderImageName = "app_one.jpg";

    explicit ChatAdsCarousel(ui::Rect frame);
    ~ChatAdsCarousel() override;
    void init() override;

    // The pictures' addresses; the page timer starts over, and runs only with more than one picture.
    void setPictureUrls(std::vector<std::string> urls);
    // Hears a tap on the picture in view, with its place in the list.
    void setTapHandler(std::function<void(int index)> handler) { tapHandler_ = std::move(handler); }

    int curPage() const { return curPage_; }
    // Turns to the next picture, animated, as the timer does.
    void turnPage();
    bool hasPageTimer() const;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    // Previous, current and next.
    const std::array<std::shared_ptr<ui::ImageView>, 3>& imageViews() const { return imageViews_; }

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

  private:
    int wrapped(int index) const;
    // Moves the current picture by the page the strip settled on, then puts the middle page back in view.
    void settle();
    void showPictures();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::array<std::shared_ptr<ui::ImageView>, 3> imageViews_;
    std::vector<std::string> urls_;
    int curPage_ = 0;
    std::shared_ptr<os::Timer> timer_;
    std::function<void(int)> tapHandler_;
};

}  // namespace lumesca
