/*
 * Pages through a photo list that belongs to the composer's grid. Swipes, picks in the strip and
 * deletions change `selectedIndex`, after which the photo and the page label are drawn again from
 * it. A deletion edits the grid's list in place, while the strip reads a locked copy that has to
 * be renewed afterwards. `viewDidLoad` reads both the list and the starting index, so the owner
 * and the index are set before the view loads.
 */
#include "homeschool/ImageViewController.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/ImageContentView.h"

namespace lumesca {
namespace {

constexpr double kPagerBarHeight = 40;

}  // namespace

// The strip asks for pictures off the main thread: it reads a copy of the list taken on the main thread,
// and holds no reference back to the pager.
class ImageViewController::Thumbnails : public ThumbnailPickerViewDataSource {
  public:
    // Call this after a change to the photo list; until then the strip goes on seeing the old
    // pictures.
    void update(const std::vector<ui::ImagePtr>& images) {
        std::lock_guard lock(imagesMutex_);
        images_ = images;
    }
    std::size_t numberOfImagesForThumbnailPickerView(ThumbnailPickerView&) override {
        std::lock_guard lock(imagesMutex_);
        return images_.size();
    }
    ui::ImagePtr thumbnailPickerView_imageAtIndex(const ThumbnailPickerView&, std::size_t index) override {
        std::lock_guard lock(imagesMutex_);
        // The count and the picture are fetched under separate locks, so the list can shrink
        // between the two calls. An index that is no longer valid gives null instead of reading
        // past the end.
        return index < images_.size() ? images_[index] : nullptr;
    }

  private:
    std::mutex imagesMutex_;  // guards images_
    std::vector<ui::ImagePtr> images_;
};

// Returns a reference to the grid's own list, so changes made through it reach the message.
// Without an owner it gives an empty member list, which spares callers a null check.
std::vector<ui::ImagePtr>& ImageViewController::getImages() { return owner_ ? owner_->imageArr() : noImages_; }

void ImageViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    isFullScreen = false;
    // The photos take the whole display until the pager closes.
    ui::Application::shared().setStatusBarHidden(true);
    view()->setBackgroundColor(ui::Color::black());
    // The handlers hold the pager weakly; a strong reference would keep it alive through the
    // recognizers on its own views.
    const auto self = std::weak_ptr(selfAs(this));
    for (const auto direction : {ui::SwipeDirection::Right, ui::SwipeDirection::Left}) {
        auto swipe = ui::make<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(this, [self, direction](ui::GestureRecognizer&) {
            if (const auto pager = self.lock()) {
                // The photo follows the finger: a swipe to the right goes back and one to the left
                // goes forward.
                direction == ui::SwipeDirection::Right ? pager->showPrevious() : pager->showNext();
            }
        });
        view()->addGestureRecognizer(swipe);
    }

    const auto bounds = view()->bounds();
    imageView = ui::make<ui::ImageView>(bounds);
    // Image views ignore touches by default in UIKit, and the tap below depends on them.
    imageView->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(this, [self](ui::GestureRecognizer&) {
        if (const auto pager = self.lock()) {
            pager->toggleFullScreen();
        }
    });
    // The tap belongs to the image view, whose frame is later fitted to the photo, so with a small
    // photo only a tap on the photo itself counts.
    imageView->addGestureRecognizer(tap);
    view()->addSubview(imageView);

    headerView = ui::make<ui::View>(ui::Rect{0, 0, bounds.size.width, kPagerBarHeight});
    headerView->setBackgroundColor(ui::Color::lightGray());
    auto pageLabel = ui::make<ui::Label>(ui::Rect{(bounds.size.width - 100) / 2, 0, 100, kPagerBarHeight});
    // No member keeps this label; `updatePageLabel` finds it again by its tag.
    pageLabel->setTag(kPageLabelTag);
    pageLabel->setTextColor(ui::Color::white());
    headerView->addSubview(pageLabel);
    auto back = ui::make<ui::Button>(ui::Rect{20, 0, 50, kPagerBarHeight});
    back->setTitle("返回");
    back->addTarget(selfAs(this), &ImageViewController::backBtnAction, ui::ControlEvent::TouchUpInside);
    headerView->addSubview(back);
    auto remove = ui::make<ui::Button>(ui::Rect{bounds.size.width - 70, 0, 50, kPagerBarHeight});
    remove->setTitle("删除");
    remove->addTarget(selfAs(this), &ImageViewController::deleteBtnAction, ui::ControlEvent::TouchUpInside);
    headerView->addSubview(remove);
    view()->addSubview(headerView);

    thumbnails_ = std::make_shared<Thumbnails>();
    // Filled before the strip receives its data source, so its first request already finds the
    // pictures.
    thumbnails_->update(getImages());
    thumbnailPickerView = ui::make<ThumbnailPickerView>(
        ui::Rect{0, bounds.size.height - kPagerBarHeight, bounds.size.width, kPagerBarHeight});
    thumbnailPickerView->setBackgroundColor(ui::Color::black());
    thumbnailPickerView->setDataSource(thumbnails_);
    thumbnailPickerView->setDelegate(std::weak_ptr<ThumbnailPickerViewDelegate>(selfAs(this)));
    view()->addSubview(thumbnailPickerView);
    // A negative index would become a huge number when cast to `size_t`, so the strip gets 0
    // instead. `selectedIndex` itself is left unchanged.
    thumbnailPickerView->setSelectedIndex_animated(static_cast<std::size_t>(std::max<std::int64_t>(selectedIndex, 0)),
                                                   true);
    showCurrentImage();
    updatePageLabel();
}

void ImageViewController::showCurrentImage() {
    const auto& images = getImages();
    // Negative values are ruled out before the cast, which would otherwise turn them into large
    // positive ones. The null check comes last because it needs a valid index.
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= images.size() || !images[selectedIndex]) {
        return;
    }
    const auto& photo = images[static_cast<std::size_t>(selectedIndex)];
    const auto& screen = ui::Screen::main();
    const ui::Size size = photo->size();
    double width = size.width;
    double height = size.height;
    // Compares areas: a photo covering at least as much as the screen is scaled to the screen's
    // width, with its height capped at the screen's. On a 320 by 480 screen, 1600 by 1200 becomes
    // 320 by 240. The width test guards the division.
    if (width * height >= screen.width() * screen.height() && width > 0) {
        height = std::min(screen.height(), height * screen.width() / width);
        width = screen.width();
    }
    // Centres the result: the 320 by 240 photo lands at y = 120. A photo below the area limit
    // keeps its own size.
    imageView->setFrame({(screen.width() - width) / 2, (screen.height() - height) / 2, width, height});
    imageView->setImage(photo);
}

void ImageViewController::updatePageLabel() {
    if (const auto label = std::dynamic_pointer_cast<ui::Label>(headerView->viewWithTag(kPageLabelTag))) {
        // The index counts from zero and the label from one, so index 2 of 5 photos reads as page
        // 3 of 5.
        label->setText(fmt::format("第{}页,共{}页", selectedIndex + 1, getImages().size()));
    }
}

// At the first photo the index stays put, and only the label is written again.
void ImageViewController::showPrevious() {
    if (selectedIndex > 0) {
        --selectedIndex;
        thumbnailPickerView->setSelectedIndex_animated(static_cast<std::size_t>(selectedIndex), true);
        showCurrentImage();
    }
    updatePageLabel();
}

void ImageViewController::showNext() {
    // The size is made signed before subtracting, so an empty list gives -1 and no step is taken;
    // unsigned arithmetic would wrap round.
    if (selectedIndex < static_cast<std::int64_t>(getImages().size()) - 1) {
        ++selectedIndex;
        thumbnailPickerView->setSelectedIndex_animated(static_cast<std::size_t>(selectedIndex), true);
        showCurrentImage();
    }
    updatePageLabel();
}

// The choice came from the strip, so unlike the swipes this does not set the strip's selection
// again.
void ImageViewController::thumbnailPickerView_didSelectImageWithIndex(ThumbnailPickerView&, std::size_t index) {
    selectedIndex = static_cast<std::int64_t>(index);
    showCurrentImage();
    updatePageLabel();
}

// The shifts are relative and cancel out over two calls. The header moves up by 60, more than its
// height of 40, and the strip moves down by exactly its height, so both leave the screen and
// return to where they were.
void ImageViewController::toggleFullScreen() {
    isFullScreen = !isFullScreen;
    const double headerShift = isFullScreen ? -60 : 60;
    const double stripShift = isFullScreen ? 40 : -40;
    ui::View::animate(0.5, [this, headerShift, stripShift] {
        auto header = headerView->frame();
        header.origin.y += headerShift;
        headerView->setFrame(header);
        auto strip = thumbnailPickerView->frame();
        strip.origin.y += stripShift;
        thumbnailPickerView->setFrame(strip);
    });
}

void ImageViewController::backBtnAction(ui::Control&) { close(); }

// The back button and the deletion of the last photo both end here, so the status bar hidden in
// `viewDidLoad` comes back either way.
void ImageViewController::close() {
    ui::Application::shared().setStatusBarHidden(false);
    dismissViewController(false);
}

// Nothing is removed yet; the answer arrives in `alertView_clickButtonWithIndex`.
void ImageViewController::deleteBtnAction(ui::Control&) {
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "要删除这张照片吗",
                                                                                      "取消", std::string("确定"));
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void ImageViewController::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    auto& images = getImages();
    // Only button 1 confirms the deletion. The index is checked again here because the erase below
    // needs an existing element.
    if (index != 1 || selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= images.size()) {
        return;
    }
    images.erase(images.begin() + selectedIndex);
    // Deleting the last of three photos leaves index 2 equal to the new size 2, so it steps back
    // to 1. Anywhere else the index stays and now points at the photo that followed.
    if (static_cast<std::size_t>(selectedIndex) == images.size() && !images.empty()) {
        --selectedIndex;
    }
    // With no photo left there is nothing to select or draw, so the pager closes before the steps
    // below use the index.
    if (images.empty()) {
        close();
        return;
    }
    // The strip's copy is renewed before `reloadData`, or the strip would still be served the
    // deleted picture.
    thumbnails_->update(images);
    thumbnailPickerView->setSelectedIndex_animated(static_cast<std::size_t>(selectedIndex), true);
    showCurrentImage();
    thumbnailPickerView->reloadData();
    updatePageLabel();
}

}  // namespace lumesca
