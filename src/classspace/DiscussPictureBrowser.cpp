/*
 * Shows one picture in a modal browser: present stores the photo before opening, since the browser
 * asks this object for the count and the photo. The browser gets a weak pointer, so the owner must
 * hold this object in a shared_ptr meanwhile.
 */
#include "classspace/DiscussPictureBrowser.h"

#include "platform/sdk/BrowserPhoto.h"
#include "screens/ModalPhotoBrowser.h"

namespace lumesca {

void DiscussPictureBrowser::present(ui::ViewController& host, const std::string& url) {
    expandPhoto_ = sdk::BrowserPhoto::withURL(url);
    presentModalPhotoBrowser(host, std::weak_ptr<sdk::PhotoBrowserDelegate>(shared_from_this()), 0, 1,
                             {.alwaysShowControls = false, .albumMarks = true});
}

std::size_t DiscussPictureBrowser::numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser&) {
    return expandPhoto_ ? 1 : 0;
}

std::shared_ptr<sdk::BrowserPhoto> DiscussPictureBrowser::photoBrowser_photoAtIndex(sdk::PhotoBrowser&, std::size_t) {
    return expandPhoto_;
}

}  // namespace lumesca
