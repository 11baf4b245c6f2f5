/*
 * Runs an endless picture carousel on three image views inside a paging scroll view. A swipe or a
 * tick of the page timer moves the scroll view to an outer page; scrollViewDidScroll then steps
 * currentPageIndex_, and refresh reloads the three pictures around the new index and jumps back to
 * the middle page. Loading also drives the timer: it is paused when a load starts and armed again
 * when the middle picture has ended loading. init must run before a list is set, since the scroll
 * view, image views and page control are made there.
 */
#include "widgets/CycleScrollView.h"

#include "platform/net/URL.h"
#include "platform/os/Clock.h"
#include "platform/os/Timer.h"
#include "platform/sdk/ImageCache.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"

namespace lumesca {
namespace {

// These positions index both imageViews_ and contentImageUrls_, which keep the same left, middle,
// right order.
constexpr std::size_t kCycleLeftPage = 0;
constexpr std::size_t kCycleMiddlePage = 1;
constexpr std::size_t kCycleRightPage = 2;
constexpr double kCyclePageDotsPerWidth = 20;
constexpr double kCyclePageControlGrey = 200;  // out of 255, as Color::rgb takes it
constexpr double kCyclePageControlAlpha = 0.3;

ui::ImagePtr cyclePlaceholder() {
    return ui::Image::named(CycleScrollView::kPlaceholderImageName);
}

}  // namespace

CycleScrollView::CycleScrollView(ui::Rect frame) : View(frame) {}

CycleScrollView::~CycleScrollView() {
    // The run loop keeps a repeating timer alive; a carousel that is gone must not leave one behind.
    stopTime();
}

void CycleScrollView::init() {
    View::init();
    // Banners change on the server under the same addresses: fetch them afresh for every carousel.
    sdk::ImageCache::shared().clearDisk();

    const ui::Size size = bounds().size;
    cycleScrollView_ = ui::make<ui::ScrollView>(bounds());
    cycleScrollView_->setContentMode(ui::ContentMode::Center);
    cycleScrollView_->setPagingEnabled(true);
    cycleScrollView_->setBounces(false);
    cycleScrollView_->setShowsHorizontalScrollIndicator(false);
    // Swiping stays off until setImageUrlNames supplies a list and turns it on.
    cycleScrollView_->setUserInteractionEnabled(false);
    cycleScrollView_->setContentSize({3 * size.width, size.height});
    cycleScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
    addSubview(cycleScrollView_);

    currentPageIndex_ = 0;
    makeImageViews();
    // Runs before scrollPage_ exists. That works because the list is still empty, so a scroll
    // callback set off by the move returns before it reaches the page control.
    refreshLocation();

    scrollPage_ = ui::make<ui::PageControl>();
    addSubview(scrollPage_);
}

double CycleScrollView::pageWidth() const {
    return cycleScrollView_->frame().width();
}

void CycleScrollView::makeImageViews() {
    // Walks a copy of the list, because removing a subview changes the original during the loop.
    for (const auto& subview : std::vector(cycleScrollView_->subviews())) {
        subview->removeFromSuperview();
    }
    const ui::Size size = cycleScrollView_->frame().size;
    const auto self = selfAs(this);
    for (int page = 0; page < 3; ++page) {
        auto imageView = ui::make<ui::ImageView>(ui::Rect{page * size.width, 0, size.width, size.height});
        imageView->setUserInteractionEnabled(pagesAnswerTaps_);
        imageView->setAccessibilityLabel(kUnnamedPage);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(self, &CycleScrollView::imageViewTapAction);
        imageView->addGestureRecognizer(tap);
        cycleScrollView_->addSubview(imageView);
        imageViews_[static_cast<std::size_t>(page)] = std::move(imageView);
    }
}

void CycleScrollView::setPagesAnswerTaps(bool answer) {
    pagesAnswerTaps_ = answer;
    for (const auto& imageView : imageViews_) {
        // The image views are still null if this is called before init; makeImageViews then picks
        // up the stored setting.
        if (imageView) {
            imageView->setUserInteractionEnabled(answer);
        }
    }
}

void CycleScrollView::setImageUrlNames_animationDuration(const std::vector<std::string>& urls,
                                                         double interval) {
    if (urls.size() > 1) {
        // The timer is created before the list is set, because setImageUrlNames starts the load
        // whose end arms it. Until then it waits without firing.
        createTime(interval);
    } else {
        // One picture (or none) has nowhere to turn to: a timer of an earlier, longer list must not go on.
        stopTime();
    }
    setImageUrlNames(urls);
}

void CycleScrollView::setImageUrlNames(const std::vector<std::string>& urls) {
    imageUrls_.clear();
    for (const auto& text : urls) {
        imageUrls_.push_back(net::URL::withString(text) ? text : std::string());
    }
    // The list may be shorter than the one before: the page in view must be one of the new list.
    if (currentPageIndex_ < 0 || currentPageIndex_ >= static_cast<int>(imageUrls_.size())) {
        // For example, index 4 falls back to 0 when the new list has three pictures, while index 2
        // is kept.
        currentPageIndex_ = 0;
    }
    refreshImage();
    setupPage();
    cycleScrollView_->setUserInteractionEnabled(true);
}

bool CycleScrollView::hasPageTimer() const {
    return time_ && time_->isValid();
}

// The timer's callback holds the carousel weakly. A strong reference would form a cycle through
// time_, and the destructor that stops the timer would never run.
void CycleScrollView::createTime(double interval) {
    stopTime();
    std::weak_ptr<CycleScrollView> weak = selfAs(this);
    time_ = os::Timer::scheduled(interval, true, [weak](os::Timer&) {
        if (const auto carousel = weak.lock()) {
            carousel->timing();
        }
    });
    // A scheduled timer would first fire after one interval, whether or not the picture had
    // loaded; the far-off date holds it until startTime or startTimeWithDelay.
    time_->setFireDate(os::Timer::kDistantFuture);
}

void CycleScrollView::stopTime() {
    if (time_) {
        time_->invalidate();
        time_.reset();
    }
}

void CycleScrollView::pauseTime() {
    if (hasPageTimer()) {
        time_->setFireDate(os::Timer::kDistantFuture);
    }
}

void CycleScrollView::startTime() {
    if (hasPageTimer()) {
        // A fire date in the past makes the timer due at once.
        time_->setFireDate(0);
    }
}

void CycleScrollView::startTimeWithDelay(double seconds) {
    if (hasPageTimer()) {
        time_->setFireDate(os::now() + seconds);
    }
}

// Only starts the animated move. The index changes in scrollViewDidScroll, when the offset reaches
// the right page: with pages 320 wide, from 320 to 640.
void CycleScrollView::timing() {
    const ui::Point offset = cycleScrollView_->contentOffset();
    cycleScrollView_->setContentOffset({offset.x + pageWidth(), offset.y}, true);
}

// Each picture adds a twentieth of the carousel's width to the page control, which is centred near
// the bottom edge. Four pictures at width 320 give 320 / 20 * 4 = 64 points, starting at x = 128.
void CycleScrollView::setupPage() {
    const ui::Rect scrollFrame = cycleScrollView_->frame();
    const double width =
        scrollFrame.width() / kCyclePageDotsPerWidth * static_cast<double>(imageUrls_.size());
    scrollPage_->setNumberOfPages(static_cast<int>(imageUrls_.size()));
    scrollPage_->setFrame({scrollFrame.width() / 2 - width / 2,
                           scrollFrame.maxY() - kPageControlHeight - kPageControlBottomMargin, width,
                           kPageControlHeight});
    scrollPage_->setBackgroundColor(ui::Color::rgb(kCyclePageControlGrey, kCyclePageControlGrey,
                                                   kCyclePageControlGrey, kCyclePageControlAlpha));
    scrollPage_->setCornerRadius(kPageControlHeight / 2);
    refreshPage();
}

// The pictures are shifted before the offset jumps back, so the middle page is already being given
// the picture the user has just turned to.
void CycleScrollView::refresh() {
    if (!imageUrls_.empty()) {
        refreshImage();
        refreshLocation();
        refreshPage();
    }
}

void CycleScrollView::refreshImage() {
    if (!imageUrls_.empty()) {
        refreshContentImageUrls();
        refreshImageView();
    }
}

// Needs a non-empty list and an index within it, which the callers ensure. The neighbours wrap
// round: with four pictures, index 0 shows 3, 0, 1 and index 3 shows 2, 3, 0. A single picture
// fills all three pages.
void CycleScrollView::refreshContentImageUrls() {
    const int count = static_cast<int>(imageUrls_.size());
    const int previous = (currentPageIndex_ < 1 ? count : currentPageIndex_) - 1;
    const int next = currentPageIndex_ + 1 < count ? currentPageIndex_ + 1 : 0;
    contentImageUrls_ = {imageUrls_[static_cast<std::size_t>(previous)],
                         imageUrls_[static_cast<std::size_t>(currentPageIndex_)],
                         imageUrls_[static_cast<std::size_t>(next)]};
    refreshPageNames({previous, currentPageIndex_, next});
}

// Names may arrive before or after the list. With a list present, the three labels are renewed at
// once without loading any picture again; otherwise setting the list applies them.
void CycleScrollView::setPageNames(std::vector<std::string> names) {
    pageNames_ = std::move(names);
    if (!imageUrls_.empty()) {
        refreshContentImageUrls();
    }
}

void CycleScrollView::refreshPageNames(const std::array<int, 3>& shown) {
    for (std::size_t page = 0; page < imageViews_.size(); ++page) {
        const auto index = static_cast<std::size_t>(shown[page]);
        // The names may be fewer than the pictures, so the index is checked before the name is
        // read.
        const bool named = index < pageNames_.size() && !pageNames_[index].empty();
        if (imageViews_[page]) {
            imageViews_[page]->setAccessibilityLabel(named ? pageNames_[index] : std::string(kUnnamedPage));
        }
    }
}

void CycleScrollView::refreshImageView() {
    // Holds the timer so that the carousel does not turn away from a picture that is still
    // loading.
    pauseTime();
    // The pictures beside the one in view load after it, one after the other; the page timer is armed
    // once the picture in view is there (or has failed).
    loadPage(kCycleMiddlePage, [](CycleScrollView& carousel) {
        carousel.startTimeWithDelay(kRearmDelay);
        carousel.loadPage(kCycleRightPage,
                          [](CycleScrollView& loaded) { loaded.loadPage(kCycleLeftPage, nullptr); });
    });
}

// The callback keeps only a weak reference, so a slow load does not hold the carousel in memory. A
// null `then` ends the chain, as it does for the left page.
void CycleScrollView::loadPage(std::size_t page, std::function<void(CycleScrollView&)> then) {
    std::weak_ptr<CycleScrollView> weak = selfAs(this);
    sdk::setImageWithURL(imageViews_[page], contentImageUrls_[page], cyclePlaceholder(),
                         [weak, then = std::move(then)](const sdk::WebImageOutcome&) {
                             const auto carousel = weak.lock();
                             if (carousel && then) {
                                 then(*carousel);
                             }
                         });
}

// The jump is not animated. If it triggers scrollViewDidScroll, the offset equals one page width,
// which matches neither outer page, so the index does not step again.
void CycleScrollView::refreshLocation() {
    cycleScrollView_->setContentOffset({pageWidth(), 0});
    if (const auto listener = delegate_.lock()) {
        listener->cycleScrollview_ValueChanged(*this, currentPageIndex_);
    }
}

void CycleScrollView::refreshPage() {
    scrollPage_->setCurrentPage(currentPageIndex_);
}

// Acts only when an outer page is exactly in view and ignores the offsets in between. With three
// pictures, reaching the left page from index 0 gives 2, and reaching the right page from index 2
// gives 0.
void CycleScrollView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double x = scrollView.contentOffset().x;
    const double width = pageWidth();
    const int count = static_cast<int>(imageUrls_.size());
    if (count == 0) {
        // No picture to turn to: the middle page goes back in view and the index stays where it is.
        if (x != width) {
            scrollView.setContentOffset({width, 0});
        }
        return;
    }
    if (x == 0) {
        currentPageIndex_ = currentPageIndex_ < 1 ? count - 1 : currentPageIndex_ - 1;
        refresh();
    } else if (x == 2 * width) {
        currentPageIndex_ = currentPageIndex_ + 1 < count ? currentPageIndex_ + 1 : 0;
        refresh();
    }
}

void CycleScrollView::scrollViewWillBeginDragging(ui::ScrollView&) {
    pauseTime();
}

// A drag that falls back to the same page loads nothing, so no load would arm the timer again;
// this does it instead.
void CycleScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    startTimeWithDelay(kRearmDelay);
}

// Whichever image view was tapped, the index reported is that of the picture in view.
void CycleScrollView::imageViewTapAction(ui::GestureRecognizer&) {
    // With no picture there is nothing the index could stand for.
    if (imageUrls_.empty()) {
        return;
    }
    if (const auto listener = delegate_.lock()) {
        listener->cycleScrollView_DidTapImageView(*this, currentPageIndex_);
    }
}

}  // namespace lumesca
