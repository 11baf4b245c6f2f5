/*
 * Shows a delegate's photos as pages side by side in a scroll view. reloadData() takes the count,
 * empties the photo cache and rebuilds the pages; showIndex() then sets the title, loads nearby
 * images and tells the delegate. Swipes and the next and previous actions move the scroll offset,
 * and scrollViewDidScroll() turns that offset into the current index. The controls hide after a
 * delay that starts anew whenever they are shown.
 */
#include "platform/sdk/PhotoBrowser.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace sdk {
namespace {

constexpr double kBrowserBarHeight = 44;
constexpr double kBrowserButtonWidth = 60;

std::shared_ptr<ui::Button> makeBrowserButton(const std::string& title, ui::Rect frame) {
    auto button = ui::make<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    return button;
}

}  // namespace

void PhotoBrowserDelegate::photoBrowserDidFinishModalPresentation(PhotoBrowser& browser) {
    browser.dismissViewController(true);
}

PhotoBrowser::PhotoBrowser(std::weak_ptr<PhotoBrowserDelegate> delegate) : delegate_(std::move(delegate)) {}

void PhotoBrowser::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto root = ui::make<ui::View>(screen);
    root->setBackgroundColor(ui::Color::black());
    root->setClipsToBounds(true);

    paging_ = ui::make<ui::ScrollView>(screen);
    paging_->setPagingEnabled(true);
    paging_->setShowsHorizontalScrollIndicator(false);
    paging_->setShowsVerticalScrollIndicator(false);
    paging_->setBackgroundColor(ui::Color::black());
    paging_->setAccessibilityIdentifier("photoBrowserPages");
    root->addSubview(paging_);

    // The buttons belong to the browser and keep their actions, so the actions hold it weakly to
    // avoid a cycle.
    std::weak_ptr<PhotoBrowser> weak = selfAs(this);
    doneButton_ =
        makeBrowserButton("完成", {screen.width() - kBrowserButtonWidth - 8, 20, kBrowserButtonWidth, 44});
    doneButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) {
            self->pressDone();
        }
    });
    root->addSubview(doneButton_);

    toolbar_ = ui::make<ui::View>(
        ui::Rect{0, screen.height() - kBrowserBarHeight, screen.width(), kBrowserBarHeight});
    toolbar_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    actionButton_ = makeBrowserButton(
        "分享", {screen.width() - kBrowserButtonWidth - 8, 0, kBrowserButtonWidth, kBrowserBarHeight});
    actionButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) {
            self->pressAction();
        }
    });
    toolbar_->addSubview(actionButton_);
    selectionButton_ = makeBrowserButton("选择", {8, 0, kBrowserButtonWidth, kBrowserBarHeight});
    selectionButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) {
            self->toggleSelection();
        }
    });
    toolbar_->addSubview(selectionButton_);
    root->addSubview(toolbar_);
    setView(root);
}

void PhotoBrowser::viewDidLoad() {
    paging_->addScrollObserver(selfAs(this));
    reloadData();
}

void PhotoBrowser::viewWillAppear(bool) {
    // Read on each appearance, since whether the browser was presented is not known when the view
    // is built. Showing the controls here also starts the hiding delay.
    doneButton_->setHidden(presentingViewController() == nullptr);
    actionButton_->setHidden(!options_.displayActionButton);
    selectionButton_->setHidden(!options_.displaySelectionButtons);
    setControlsHidden(false);
}

std::shared_ptr<BrowserPhoto> PhotoBrowser::photoAtIndex(std::size_t index) {
    if (index >= count_) {
        return nullptr;
    }
    // A photo is asked for once and then kept until reloadData(). A null answer is not remembered,
    // so the delegate is asked again next time.
    if (!photos_[index]) {
        if (auto source = delegate()) {
            photos_[index] = source->photoBrowser_photoAtIndex(*this, index);
        }
    }
    return photos_[index];
}

void PhotoBrowser::reloadData() {
    auto source = delegate();
    count_ = source ? source->numberOfPhotosInPhotoBrowser(*this) : 0;
    photos_.assign(count_, nullptr);
    // Keeps the place in range when photos go: at index 4 of 5, a drop to 4 photos gives index 3.
    // An empty browser goes back to 0.
    current_ = count_ == 0 ? 0 : std::min(current_, count_ - 1);
    // Before the view is loaded only the count and index change; viewDidLoad() calls this again to
    // build the pages.
    if (isViewLoaded()) {
        layoutPages();
        if (count_ > 0) {
            showIndex(current_);
        } else {
            setTitle("");
        }
    }
}

void PhotoBrowser::layoutPages() {
    for (const auto& page : pages_) {
        page->removeFromSuperview();
    }
    pages_.clear();
    const ui::Size size = paging_->bounds().size;
    for (std::size_t index = 0; index < count_; ++index) {
        auto page = ui::make<ui::ImageView>(ui::Rect{index * size.width, 0, size.width, size.height});
        page->setContentMode(options_.zoomPhotosToFill ? ui::ContentMode::ScaleAspectFill
                                                       : ui::ContentMode::ScaleAspectFit);
        page->setClipsToBounds(true);
        page->setTag(static_cast<int>(index));
        paging_->addSubview(page);
        pages_.push_back(page);
    }
    paging_->setContentSize({count_ * size.width, size.height});
    // current_ must already be within the new count, or the offset would lie beyond the last page.
    paging_->setContentOffset({current_ * size.width, 0});
}

std::shared_ptr<ui::ImageView> PhotoBrowser::pageView(std::size_t index) const {
    return index < pages_.size() ? pages_[index] : nullptr;
}

void PhotoBrowser::setCurrentPhotoIndex(std::size_t index) {
    // With no count yet the index is kept as given, and reloadData() brings it into range later.
    current_ = count_ == 0 ? index : std::min(index, count_ - 1);
    if (isViewLoaded() && count_ > 0) {
        // current_ is set before the offset moves, so scrollViewDidScroll() finds no change of
        // index and the photo is not shown twice.
        paging_->setContentOffset({current_ * paging_->bounds().width(), 0});
        showIndex(current_);
    }
}

void PhotoBrowser::showIndex(std::size_t index) {
    current_ = index;
    // Titles count from one: index 2 of 8 reads "3 / 8".
    setTitle(std::to_string(index + 1) + " / " + std::to_string(count_));
    loadAround(index);
    if (options_.displaySelectionButtons) {
        if (auto source = delegate()) {
            selectionButton_->setSelected(source->photoBrowser_isPhotoSelectedAtIndex(*this, index));
        }
    }
    if (auto source = delegate()) {
        source->photoBrowser_didDisplayPhotoAtIndex(*this, index);
    }
    didShowPhotoAtIndex(index);
}

void PhotoBrowser::loadAround(std::size_t index) {
    // The index is unsigned, so 0 - 1 would wrap to a huge number. Of 5 photos, index 0 loads
    // pages 0 and 1, and index 4 loads pages 3 and 4. With no photos, last is 0 and the loop's
    // second test stops it at once.
    const std::size_t first = index == 0 ? 0 : index - 1;
    const std::size_t last = std::min(index + 1, count_ == 0 ? 0 : count_ - 1);
    for (std::size_t page = first; page <= last && page < count_; ++page) {
        auto photo = photoAtIndex(page);
        if (!photo) {
            continue;
        }
        // Loading may end after a reload has dropped the page or the photo. Weak references let
        // the callback do nothing then, and keep a photo that stores its callback from owning
        // itself.
        std::weak_ptr<ui::ImageView> view = pageView(page);
        std::weak_ptr<BrowserPhoto> weakPhoto = photo;
        photo->loadUnderlyingImage([view, weakPhoto] {
            auto shown = view.lock();
            auto loaded = weakPhoto.lock();
            if (shown && loaded && loaded->underlyingImage()) {
                shown->setImage(loaded->underlyingImage());
            }
        });
    }
}

void PhotoBrowser::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double width = scrollView.bounds().width();
    if (count_ == 0 || width <= 0) {
        return;
    }
    // The index changes halfway between pages: at width 320, offset 470 gives 1.47 and page 1,
    // offset 500 gives 1.56 and page 2. Clamping comes before the cast because a pull past the
    // first page gives a negative position, which has no valid unsigned value.
    const double position = std::round(scrollView.contentOffset().x / width);
    const auto index = static_cast<std::size_t>(std::clamp(position, 0.0, static_cast<double>(count_ - 1)));
    if (index != current_) {
        showIndex(index);
    }
}

bool PhotoBrowser::showNextPhoto() {
    if (!isViewLoaded() || current_ + 1 >= count_) {
        return false;
    }
    // Only the offset moves here; current_ follows through scrollViewDidScroll().
    paging_->setContentOffset({(current_ + 1) * paging_->bounds().width(), 0});
    return true;
}

bool PhotoBrowser::showPreviousPhoto() {
    if (!isViewLoaded() || current_ == 0 || count_ == 0) {
        return false;
    }
    paging_->setContentOffset({(current_ - 1) * paging_->bounds().width(), 0});
    return true;
}

bool PhotoBrowser::pressDone() {
    if (!presentingViewController()) {
        return false;
    }
    // Dismissing may release the last other owner, so the browser holds itself until the call is
    // over.
    const auto keepAlive = selfAs(this);
    if (auto source = delegate()) {
        source->photoBrowserDidFinishModalPresentation(*this);
    } else {
        dismissViewController(true);
    }
    return true;
}

bool PhotoBrowser::swipeToDismiss() {
    return options_.enableSwipeToDismiss && pressDone();
}

bool PhotoBrowser::pressAction() {
    auto source = delegate();
    if (!options_.displayActionButton || count_ == 0 || !source) {
        return false;
    }
    source->photoBrowser_actionButtonPressedForPhotoAtIndex(*this, current_);
    return true;
}

bool PhotoBrowser::toggleSelection() {
    auto source = delegate();
    if (!options_.displaySelectionButtons || count_ == 0 || !source) {
        return false;
    }
    // The delegate owns the selection: its present answer is reversed and sent back, and the
    // browser stores only the button's look.
    const bool selected = !source->photoBrowser_isPhotoSelectedAtIndex(*this, current_);
    source->photoBrowser_photoAtIndex_selectedChanged(*this, current_, selected);
    selectionButton_->setSelected(selected);
    return true;
}

bool PhotoBrowser::tapPhoto() {
    if (options_.alwaysShowControls) {
        return false;
    }
    setControlsHidden(!controlsHidden_);
    return true;
}

void PhotoBrowser::setControlsHidden(bool hidden) {
    // With alwaysShowControls set, a request to hide becomes one to show.
    if (options_.alwaysShowControls) {
        hidden = false;
    }
    controlsHidden_ = hidden;
    // The toolbar is null until loadView() has run. The done button sits outside it and is not
    // affected.
    if (toolbar_) {
        toolbar_->setHidden(hidden);
    }
    if (!hidden) {
        scheduleHidingControls();
    }
}

void PhotoBrowser::scheduleHidingControls() {
    // Each call outdates the earlier timed blocks, even when no new one follows. With a 5 s delay,
    // controls shown at 0 s, hidden by a tap at 3 s and shown again at 4 s stay until 9 s: the
    // block due at 5 s carries request 1, finds 2 and does nothing.
    const auto request = ++hideRequest_;
    if (options_.alwaysShowControls || options_.delayToHideElements <= 0) {
        return;
    }
    std::weak_ptr<PhotoBrowser> weak = selfAs(this);
    os::dispatch_after(options_.delayToHideElements, [weak, request] {
        auto self = weak.lock();
        if (self && self->hideRequest_ == request) {
            self->setControlsHidden(true);
        }
    });
}

}  // namespace sdk
