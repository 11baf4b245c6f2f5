/*
 * Makes an endless strip out of three image views. curPage_ is the place in urls_ of the
 * advertisement in the middle view, and showPictures fills the views around it. A swipe or
 * turnPage moves the strip to a side page; when the motion ends, settle changes curPage_, refills
 * the views and puts the strip back on the middle one. The index is therefore changed at the end
 * of a turn and not at its start.
 */
#include "chat/ChatAdsCarousel.h"

#include "platform/os/Timer.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"

namespace lumesca {
namespace {

constexpr double kAdsPageControlWidth = 80;
constexpr double kAdsPageControlHeight = 10;
constexpr double kAdsPageControlBottomGap = 20;
constexpr int kAdsMiddlePage = 1;

}  // namespace

ChatAdsCarousel::ChatAdsCarousel(ui::Rect frame) : ui::View(frame) {}

// The repeating timer is stopped with the view; its callback holds a weak reference and so does
// not keep the carousel alive.
ChatAdsCarousel::~ChatAdsCarousel() {
    if (timer_) {
        timer_->invalidate();
    }
}

void ChatAdsCarousel::init() {
    ui::View::init();
    const ui::Size size = bounds().size;
    scrollView_ = ui::make<ui::ScrollView>(bounds());
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setContentSize({3 * size.width, size.height});
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
    addSubview(scrollView_);
    const std::weak_ptr<ChatAdsCarousel> weak = selfAs(this);
    for (std::size_t page = 0; page < imageViews_.size(); ++page) {
        auto imageView = ui::make<ui::ImageView>(
            ui::Rect{static_cast<double>(page) * size.width, 0, size.width, size.height});
        imageView->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(imageView.get(), [weak](ui::GestureRecognizer&) {
            // The handler gets curPage_, not the number of the tapped view, because the strip
            // rests with that advertisement in the middle. With no addresses there is no place to
            // report.
            if (const auto carousel = weak.lock(); carousel && carousel->tapHandler_ && !carousel->urls_.empty()) {
                carousel->tapHandler_(carousel->curPage_);
            }
        });
        imageView->addGestureRecognizer(tap);
        scrollView_->addSubview(imageView);
        imageViews_[page] = std::move(imageView);
    }
    pageControl_ = ui::make<ui::PageControl>(ui::Rect{(size.width - kAdsPageControlWidth) / 2,
                                                      size.height - kAdsPageControlBottomGap - kAdsPageControlHeight,
                                                      kAdsPageControlWidth, kAdsPageControlHeight});
    pageControl_->setCurrentPageIndicatorTintColor(ui::Color::hex("00ADD2"));
    pageControl_->setPageIndicatorTintColor(ui::Color::white());
    addSubview(pageControl_);
    // The strip starts on its middle page so that there is a page to swipe to on both sides.
    scrollView_->setContentOffset({size.width * kAdsMiddlePage, 0});
}

void ChatAdsCarousel::setPictureUrls(std::vector<std::string> urls) {
    urls_ = std::move(urls);
    // The old index may lie past the end of the new list, so it goes back to 0 before showPictures
    // uses it.
    curPage_ = 0;
    pageControl_->setNumberOfPages(static_cast<int>(urls_.size()));
    showPictures();
    // The old timer goes even when the new list needs none; a new one gives the first picture its
    // full interval.
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    if (urls_.size() > 1) {
        const std::weak_ptr<ChatAdsCarousel> weak = selfAs(this);
        timer_ = os::Timer::scheduled(kTurnInterval, true, [weak](os::Timer&) {
            if (const auto carousel = weak.lock()) {
                carousel->turnPage();
            }
        });
    }
}

bool ChatAdsCarousel::hasPageTimer() const { return timer_ && timer_->isValid(); }

void ChatAdsCarousel::turnPage() {
    if (urls_.size() > 1) {
        // Scrolls to the right-hand page, which already shows the next advertisement; settle does
        // the rest when the animation ends.
        scrollView_->setContentOffset({2 * bounds().width(), 0}, true);
    }
}

// A swipe comes to rest here, a turn made by turnPage in the animation callback below; both need
// the same settling.
void ChatAdsCarousel::scrollViewDidEndDecelerating(ui::ScrollView&) { settle(); }

void ChatAdsCarousel::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { settle(); }

int ChatAdsCarousel::wrapped(int index) const {
    const auto count = static_cast<int>(urls_.size());
    // The remainder of a negative number is negative in C++, hence the added count: of 3 pictures,
    // -1 becomes 2 and 3 becomes 0. An empty list gives 0 and avoids dividing by zero.
    return count == 0 ? 0 : ((index % count) + count) % count;
}

void ChatAdsCarousel::settle() {
    const double width = bounds().width();
    if (width <= 0 || urls_.empty()) {
        return;
    }
    // Adding 0.5 rounds to the nearest page: an offset of 750 at a width of 375 gives 2, the next
    // advertisement.
    const auto page = static_cast<int>(scrollView_->contentOffset().x / width + 0.5);
    if (page == kAdsMiddlePage) {
        return;
    }
    // From the last of 3 pictures, index 2, page 2 gives 3, which wraps to 0.
    curPage_ = wrapped(curPage_ + page - kAdsMiddlePage);
    // The pictures shift before the strip jumps back, so the middle view already holds the
    // advertisement that was in view.
    showPictures();
    scrollView_->setContentOffset({width * kAdsMiddlePage, 0});
}

void ChatAdsCarousel::showPictures() {
    pageControl_->setCurrentPage(curPage_);
    const auto placeholder = ui::Image::named(kPlaceholderImageName);
    for (std::size_t page = 0; page < imageViews_.size(); ++page) {
        // At index 0 of 4 the views show 3, 0 and 1; with one picture they all show 0.
        const int index = wrapped(curPage_ + static_cast<int>(page) - kAdsMiddlePage);
        // An empty list still gives index 0, so urls_ must not be read then.
        const std::string url = urls_.empty() ? std::string() : urls_[static_cast<std::size_t>(index)];
        sdk::setImageWithURL(imageViews_[page], url, placeholder);
    }
}

}  // namespace lumesca
