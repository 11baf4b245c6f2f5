/*
 * Lays the pictures side by side in a paging scroll view and keeps the title in step with the page
 * shown. The opener fills in imageArray and index before the view loads, because the pages are
 * built once, in viewDidLoad. From then on a finished swipe sets index from the scroll offset, and
 * showPosition turns it into the title.
 */
#include "circles/ScreenViewController.h"

#include <fmt/format.h>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

void ScreenViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    showPosition();
    setUI();
}

void ScreenViewController::showPosition() {
    // index counts from 0 and the title from 1: index 2 of 5 pictures reads "3/5".
    setTitle(fmt::format("{}/{}", index + 1, imageArray.size()));
}

void ScreenViewController::setUI() {
    const auto& screen = ui::Screen::main();
    const double top = navigationBG->frame().maxY();
    const double width = screen.width();
    scrollView_ = ui::make<ui::ScrollView>(ui::Rect{0, top, width, screen.height() - top});
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setUserInteractionEnabled(true);
    scrollView_->setPagingEnabled(true);
    scrollView_->setTag(501);
    const double pageHeight = scrollView_->frame().height();
    scrollView_->setContentSize({width * static_cast<double>(imageArray.size()), pageHeight});
    for (std::size_t i = 0; i < imageArray.size(); ++i) {
        const auto& image = imageArray[i];
        // A missing picture gets a page of zero height, so the pages after it keep their places
        // and the count stays right.
        const auto size = image ? image->size() : ui::Size{0, 0};
        auto page = ui::make<ui::ImageView>(
            ui::Rect{static_cast<double>(i) * width, (pageHeight - size.height) / 2, width, size.height});
        page->setImage(image);
        page->setContentMode(size.width > width ? ui::ContentMode::ScaleAspectFit : ui::ContentMode::ScaleToFill);
        scrollView_->addSubview(page);
    }
    view()->addSubview(scrollView_);
    // Opens on the chosen picture: index 2 at a width of 375 gives an offset of 750.
    scrollView_->setContentOffset({static_cast<double>(index) * width, 0});
}

void ScreenViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // Guards the division below against a view that has no width yet.
    if (scrollView.frame().width() <= 0) {
        return;
    }
    index = static_cast<std::int64_t>(scrollView.contentOffset().x / scrollView.frame().width());
    showPosition();
}

void ScreenViewController::backBtnClicked() {
    // The delegate is optional; without one the pager just closes.
    if (delegate) {
        delegate->refreshDetail();
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

}  // namespace lumesca
