/*
 * Pages through a list of full-size photo addresses in a single image view. The list and start
 * index may be given before or after the view loads: before, they are just kept and viewDidLoad
 * shows the photo; after, it is shown at once. Taps and swipes arrive through recognizers on the
 * image view, and each change of photo goes through showPhoto.
 */
#include "classspace/ShowBigImageView.h"

#include "classspace/ClassSpaceImageURL.h"
#include "platform/net/URL.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

void ShowBigImageView::initWithIndex_withImages(std::size_t index, const std::vector<std::string>& images) {
    arrBigImages_.clear();
    for (const auto& path : images) {
        arrBigImages_.push_back(classSpaceSharedFileURL(classSpaceFullSizePath(path)));
    }
    // A start outside the list shows nothing rather than some other photo.
    if (index >= arrBigImages_.size()) {
        // With the list empty and the index at 0, neither swipe direction has a photo to step to
        // and showPhoto returns early.
        arrBigImages_.clear();
    }
    nIndex_ = arrBigImages_.empty() ? 0 : index;
    if (isViewLoaded()) {
        showPhoto(nIndex_);
    }
}

void ShowBigImageView::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto& screen = ui::Screen::main();
    bigImage_ = ui::make<RemoteImageView>(ui::Rect{0, 0, screen.width(), screen.height()});
    bigImage_->setBackgroundColor(ui::Color::black());
    bigImage_->setAlpha(1);
    bigImage_->setUserInteractionEnabled(true);
    // The recognizers hang from bigImage_, which this controller owns, so a strong capture would
    // make a cycle that keeps both alive.
    const std::weak_ptr<ShowBigImageView> weak = selfAs(this);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(this, [weak](ui::GestureRecognizer&) {
        if (const auto viewer = weak.lock()) {
            viewer->handleTap();
        }
    });
    bigImage_->addGestureRecognizer(tap);
    for (const auto direction : {ui::SwipeDirection::Left, ui::SwipeDirection::Right}) {
        auto swipe = ui::make<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(this, [weak, direction](ui::GestureRecognizer&) {
            if (const auto viewer = weak.lock()) {
                viewer->handleSwipe(direction);
            }
        });
        bigImage_->addGestureRecognizer(swipe);
    }
    view()->addSubview(bigImage_);
    showPhoto(nIndex_);
}

void ShowBigImageView::handleTap() {
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void ShowBigImageView::handleSwipe(ui::SwipeDirection direction) {
    const std::size_t count = arrBigImages_.size();
    // Written as an addition because count is unsigned: count - 1 on an empty list would wrap to a
    // huge number.
    if (direction == ui::SwipeDirection::Left && nIndex_ + 1 < count) {
        showPhoto(nIndex_ + 1);
    } else if (direction == ui::SwipeDirection::Right && nIndex_ != 0) {
        showPhoto(nIndex_ - 1);
    }
}

void ShowBigImageView::showPhoto(std::size_t index) {
    // Also covers a call made before viewDidLoad has created the image view; nIndex_ is left
    // unchanged in both cases.
    if (index >= arrBigImages_.size() || !bigImage_) {
        return;
    }
    nIndex_ = index;
    bigImage_->setImageForAllSDK(net::URL::withString(arrBigImages_[index]));
}

}  // namespace lumesca
