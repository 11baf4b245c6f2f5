#include <cmath>

#include "circles/PostDetailViewController.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpaceImageURL.h"
#include "classspace/ClassSpaceRichBody.h"
#include "foundation/ImageCSExtensions.h"
#include "foundation/Log.h"
#include "platform/sdk/BrowserPhoto.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screens/ModalPhotoBrowser.h"

// The class-space post operations the post detail carries: a class-space body as its safe page, the
// class-space pictures in the photo browser, and the strip's cut. Nothing in the topic circles hands the
// screen a class-space post, so they act only when a caller sets `dynamic` (and `content`).

namespace lumesca {

void PostDetailViewController::createStaticHtml() {
    if (!dynamic || !content) {
        return;
    }
    content->loadHTMLString(classSpaceBodyHtml(dynamic->strContent),
                            "file://" + classSpaceBodyResourceFolder().string() + "/");
}

void PostDetailViewController::magnifyImage(int tag) {
    LOG_DEBUG("{}", tag);
    if (!dynamic || tag < 0) {
        return;
    }
    // The class-space rule: a path already holding its "http://" address is used as it is.
    arrBigImage_.clear();
    for (const auto& path : dynamic->arrImageList) {
        arrBigImage_.push_back(resolveClassSpaceImageURL(path, dynamic->iType, ClassSpaceImageSize::Full));
    }
    const auto index = static_cast<std::size_t>(tag);
    if (index < arrBigImage_.size()) {
        onSeeCurrentImageIdBigPic_withIndex(arrBigImage_[index], index);
    }
}

void PostDetailViewController::onSeeCurrentImageIdBigPic_withIndex(const std::string& url, std::size_t index) {
    expandPhoto_ = sdk::BrowserPhoto::withURL(url);
    // Opened modally as the user's own photo, a topic photo.
    presentModalPhotoBrowser(*this, std::weak_ptr<sdk::PhotoBrowserDelegate>(selfAs(this)), index,
                             arrBigImage_.size(), {.alwaysShowControls = true, .albumMarks = true});
}

std::size_t PostDetailViewController::numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser&) {
    return arrBigImage_.size();
}

std::shared_ptr<sdk::BrowserPhoto> PostDetailViewController::photoBrowser_photoAtIndex(sdk::PhotoBrowser&,
                                                                                       std::size_t index) {
    return index < arrBigImage_.size() ? sdk::BrowserPhoto::withURL(arrBigImage_[index]) : nullptr;
}

void PostDetailViewController::photoBrowser_didDisplayPhotoAtIndex(sdk::PhotoBrowser&, std::size_t index) {
    LOG_DEBUG("Did start viewing photo at index {}", index);
}

void PostDetailViewController::photoBrowserDidFinishModalPresentation(sdk::PhotoBrowser&) {
    LOG_DEBUG("Did finish modal presentation");
    dismissViewController(true);
}

ui::ImagePtr PostDetailViewController::cutImage(const ui::ImagePtr& image) {
    if (!image) {
        return nullptr;
    }
    const double stripRatio = (ui::Screen::main().width() - 20) / kStripHeight;
    const auto size = image->size();
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    ui::Rect crop;
    if (size.width / size.height < stripRatio) {
        const double height = size.width / stripRatio;
        crop = {0, std::abs(size.height - height) / 2, size.width, height};
    } else {
        const double width = size.height * stripRatio;
        crop = {std::abs(size.width - width) / 2, 0, width, size.height};
    }
    return ImageCSExtensions::imageAtRect(image, crop);
}

}  // namespace lumesca
