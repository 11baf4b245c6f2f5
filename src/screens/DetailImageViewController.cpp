/*
 * Shows a list of remote pictures side by side in a horizontally paged scroll view, one screen
 * width to a picture. Loading the view builds a page for each address at once and starts its
 * download, and a finished download passes through the height-limiting copy before it replaces the
 * placeholder. The counter is set first from the starting index, then again from the scroll
 * position whenever a swipe comes to rest.
 */
#include "screens/DetailImageViewController.h"

#include <fmt/format.h>

#include "foundation/DataImage.h"
#include "platform/img/Bitmap.h"
#include "platform/img/Scaling.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace lumesca {
namespace {

// The bar's height below the status bar, which the pages leave out.
constexpr double kBarHeight = 44;

}  // namespace

DetailImageViewController::DetailImageViewController(std::vector<std::string> urls,
                                                     std::optional<double> index)
    : urls_(std::move(urls)), index_(index.value_or(0)) {}

// Built and added to the view on the first call; later calls return the same one. The delegate is
// handed over as a weak pointer, because this controller owns the scroll view and a strong one
// would keep both alive.
const std::shared_ptr<ui::ScrollView>& DetailImageViewController::imageScrollView() {
    if (!imageScrollView_) {
        const auto& screen = ui::Screen::main();
        imageScrollView_ = ui::make<ui::ScrollView>(
            ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
        imageScrollView_->setBackgroundColor(ui::Color::black());
        imageScrollView_->setPagingEnabled(true);
        imageScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
        view()->addSubview(imageScrollView_);
    }
    return imageScrollView_;
}

ui::ImagePtr DetailImageViewController::keptCopy(const ui::ImagePtr& picture) {
    // Turned upright first, so that the ratio below is taken from the width and height as they are
    // seen. The height check keeps the division from dividing by zero.
    const ui::ImagePtr upright = picture ? DataImage::fixOrientation(picture) : nullptr;
    if (!upright || !upright->bitmap() || upright->size().height <= 0) {
        return nullptr;
    }
    const float ratio = static_cast<float>(upright->size().width / upright->size().height);
    const int width = static_cast<int>(static_cast<float>(kKeptPictureHeight) * ratio);
    auto copy = std::make_shared<img::Bitmap>(img::scaled(*upright->bitmap(), width, kKeptPictureHeight));
    if (copy->empty()) {
        return nullptr;
    }
    return ui::Image::withBitmap(std::move(copy));
}

void DetailImageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& screen = ui::Screen::main();
    const double pageHeight = screen.height() - kBarHeight;
    // The index counts from 0 and the counter from 1: index 2 of 5 pictures shows "3/5".
    titleLabel->setText(fmt::format("{}/{}", static_cast<int>(index_) + 1, urls_.size()));
    const auto& pager = imageScrollView();
    const auto placeholder = ui::Image::named(kPlaceholderImageName);
    for (std::size_t page = 0; page < urls_.size(); ++page) {
        auto pageView = ui::make<ui::ImageView>(
            ui::Rect{static_cast<double>(page) * screen.width(), 0, screen.width(), pageHeight});
        pageView->setBackgroundColor(ui::Color::clear());
        pageView->setContentMode(ui::ContentMode::ScaleAspectFit);
        // The callback holds the page weakly, so a download that ends after the page is gone
        // changes nothing and does not keep it alive.
        sdk::setImageWithURL(
            pageView, urls_[page], placeholder,
            [weak = std::weak_ptr<ui::ImageView>(pageView)](const sdk::WebImageOutcome& outcome) {
                const auto target = weak.lock();
                // A picture that failed to load leaves the
                // placeholder showing.
                if (const auto kept = keptCopy(outcome.image); target && kept) {
                    target->setImage(kept);
                }
            });
        pager->addSubview(pageView);
        pageViews_.push_back(std::move(pageView));
    }
    // Three pictures on a screen 375 wide make the content 1125 wide, and index 2 starts at offset
    // 750.
    pager->setContentSize({static_cast<double>(urls_.size()) * screen.width(), pageHeight});
    pager->setContentOffset({index_ * screen.width(), 0}, true);
}

void DetailImageViewController::backBtnClicked() {
    dismissViewController(true);
}

// At offset 750 with a width of 375 the page is 2 and the counter shows 3. Table views are
// ignored, and a view without width is left out before it is divided by.
void DetailImageViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (dynamic_cast<ui::TableView*>(&scrollView) || scrollView.bounds().width() <= 0) {
        return;
    }
    const int page = static_cast<int>(std::abs(scrollView.contentOffset().x) / scrollView.bounds().width());
    titleLabel->setText(fmt::format("{}/{}", page + 1, urls_.size()));
}

}  // namespace lumesca
