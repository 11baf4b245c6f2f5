/*
 * Shows a shared list of pictures as pages of a horizontal scroll view, one screen width per page.
 * index_ is the common state: it sets the starting offset, is read back from the offset when a
 * swipe comes to rest, and drives the counter in the bar. Deleting erases from the shared list,
 * corrects index_, lays the existing page views out again and only then tells the delegate. The
 * pager is built on first use, with one image view for each picture in the list at that moment.
 */
#include "screens/BigImageViewController.h"

#include <fmt/format.h>

#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/ImageFitting.h"

namespace lumesca {
namespace {

ui::Size viewerScreenSize() {
    return {ui::Screen::main().width(), ui::Screen::main().height()};
}

}  // namespace

// A null list becomes an empty one, so images_ can be dereferenced everywhere without a check. The
// index is taken as given; delImage and showImage test its range before using it.
BigImageViewController::BigImageViewController(std::shared_ptr<ImageList> images, int index, bool showDelete)
    : images_(images ? std::move(images) : std::make_shared<ImageList>()),
      index_(index),
      showDelete_(showDelete) {}

const std::shared_ptr<ui::ScrollView>& BigImageViewController::scrollView() {
    if (!scrollView_) {
        const ui::Size screen = viewerScreenSize();
        scrollView_ = ui::make<ui::ScrollView>(ui::Rect{{0, 0}, screen});
        scrollView_->setContentMode(ui::ContentMode::Center);
        scrollView_->setBounces(false);
        scrollView_->setShowsHorizontalScrollIndicator(false);
        scrollView_->setShowsVerticalScrollIndicator(false);
        scrollView_->setUserInteractionEnabled(true);
        scrollView_->setPagingEnabled(true);
        scrollView_->setTag(kPagerTag);
        scrollView_->setBackgroundColor(ui::Color::black());
        scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
        view()->addSubview(scrollView_);
        // The content is as wide as all pages together: three pictures on a 375-point screen give
        // 1125, and index 2 starts at offset 750.
        scrollView_->setContentSize({screen.width * static_cast<double>(images_->size()), screen.height});
        for (std::size_t page = 0; page < images_->size(); ++page) {
            const auto& picture = (*images_)[page];
            auto pictureView = ui::make<ui::ImageView>(fittedPictureFrame(picture, screen, page));
            pictureView->setImage(picture);
            scrollView_->addSubview(pictureView);
            imageViews_.push_back(std::move(pictureView));
        }
        scrollView_->setContentOffset({index_ * screen.width, 0});
    }
    return scrollView_;
}

void BigImageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::black());
    // Called for its effect: the first call builds the pager and adds it to the view. It covers
    // the whole screen and is added after the bar, which is why the bar is then brought back to
    // the front.
    scrollView();
    view()->bringSubviewToFront(navigationBG);
    showCounter();

    auto tap = ui::make<ui::TapGestureRecognizer>();
    // Touches still reach the views beneath, so the bar's buttons keep working alongside the tap.
    tap->setCancelsTouchesInView(false);
    // The view owns the recognizer and the recognizer owns this closure; a strong pointer here
    // would close a cycle and the viewer would never be freed.
    tap->addTarget(this,
                   [weak = std::weak_ptr<BigImageViewController>(selfAs(this))](ui::GestureRecognizer&) {
                       if (const auto viewer = weak.lock()) {
                           viewer->keyboardHide();
                       }
                   });
    view()->addGestureRecognizer(tap);

    if (showDelete_) {
        m_rightBtn->setTitle("删除");
        // A titled button: the base's picture would show under its word.
        m_rightBtn->setBackgroundImage(nullptr);
        m_rightBtn->setFrame({viewerScreenSize().width - 70, 27, 70, 30});
        m_rightBtn->titleLabel()->setFont(ui::Font::system(17));
        m_rightBtn->setHidden(false);
        m_rightBtn->addAction(ui::ControlEvent::TouchUpInside,
                              [weak = std::weak_ptr<BigImageViewController>(selfAs(this))](ui::Control&) {
                                  if (const auto viewer = weak.lock()) {
                                      viewer->delImage();
                                  }
                              });
    }
}

void BigImageViewController::showCounter() {
    // index_ counts from 0 and the counter from 1: index 2 of 5 pictures reads "3/5", and an empty
    // list reads "0/0".
    const int shown = images_->empty() ? 0 : index_ + 1;
    titleLabel->setText(fmt::format("{}/{}", shown, images_->size()));
}

void BigImageViewController::keyboardHide() {
    // showNavigation_ starts false although the bar is visible, so the first tap sets it to true
    // and unhides a bar already showing; the second tap hides it.
    showNavigation_ = !showNavigation_;
    navigationBG->setHidden(!showNavigation_);
}

void BigImageViewController::delImage() {
    if (images_->empty() || index_ < 0 || static_cast<std::size_t>(index_) >= images_->size()) {
        return;
    }
    // The listener called at the end may let go of this screen; the local pointer keeps it alive
    // until the method returns.
    const auto keepAlive = selfAs(this);
    images_->erase(images_->begin() + index_);
    // With three pictures and index 2, the erase leaves two, so index_ becomes 1. Deleting at
    // index 0 leaves index_ at 0, which now names the picture that followed.
    if (static_cast<std::size_t>(index_) >= images_->size()) {
        // The last picture gone: the one before it shows; with none left the index
        // stays on the first page.
        index_ = images_->empty() ? 0 : static_cast<int>(images_->size()) - 1;
    }
    reloadImages();
    if (images_->empty()) {
        m_rightBtn->setHidden(true);
        m_rightBtn->setEnabled(false);
    }
    // Told last, when the list, pages and counter already agree, and given the corrected index
    // rather than the deleted one.
    if (const auto listener = delegate_.lock()) {
        listener->deleteImage(index_);
    }
}

void BigImageViewController::reloadImages() {
    const ui::Size screen = viewerScreenSize();
    const auto& pager = scrollView();
    pager->setContentSize({screen.width * static_cast<double>(images_->size()), screen.height});
    pager->setContentOffset({index_ * screen.width, 0});
    // Pictures move down one page after a deletion, so each view gets both a new image and a new
    // frame. The second bound is needed because views are made only when the pager is built.
    for (std::size_t page = 0; page < images_->size() && page < imageViews_.size(); ++page) {
        imageViews_[page]->setImage((*images_)[page]);
        imageViews_[page]->setFrame(fittedPictureFrame((*images_)[page], screen, page));
    }
    showCounter();
}

void BigImageViewController::showImage() {
    if (index_ < 0 || static_cast<std::size_t>(index_) >= images_->size()) {
        return;
    }
    const auto& picture = (*images_)[static_cast<std::size_t>(index_)];
    if (!imageView_) {
        imageView_ = ui::make<ui::ImageView>();
        view()->addSubview(imageView_);
    }
    imageView_->setImage(picture);
    // Page 0, whatever index_ is: this view sits directly on the screen's view, not in the pager,
    // so it needs no page offset.
    imageView_->setFrame(fittedPictureFrame(picture, viewerScreenSize(), 0));
    showCounter();
}

void BigImageViewController::scrollViewDidEndDecelerating(ui::ScrollView& pager) {
    const double width = pager.bounds().width();
    if (width <= 0) {
        return;
    }
    // The offset divided by the page width gives the page: 750 / 375 is 2. The zero-width check
    // above protects this division.
    index_ = static_cast<int>(pager.contentOffset().x / width);
    showCounter();
}

}  // namespace lumesca
