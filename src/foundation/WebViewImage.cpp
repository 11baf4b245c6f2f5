#include "foundation/WebViewImage.h"

#include <cmath>

#include "foundation/ImageSurface.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

namespace lumesca::WebViewImage {

ui::ImagePtr imageRepresentationWithHeightScale(ui::WebView& webView, double heightScale) {
    const ui::Size screen = webView.bounds().size;
    const auto& scrollView = webView.scrollView();
    const ui::Size content = scrollView->contentSize();
    const double pictureHeight = content.height * heightScale;
    // The whole picture is made first: a page too large for one bitmap is not scrolled through at all.
    ImageSurface picture(content.width, pictureHeight);
    if (screen.width <= 0 || screen.height <= 0 || !picture.isValid()) {
        return nullptr;
    }
    const ui::Point remembered = scrollView->contentOffset();
    scrollView->setContentOffset({0, 0});
    double top = 0;
    for (double remaining = pictureHeight; remaining > 0; remaining -= screen.height) {
        // Each screen goes straight onto the picture, so only one of them is held at a time.
        picture.draw(ui::render(webView), {0, top, screen.width, screen.height});
        top += screen.height;
        const ui::Point offset = scrollView->contentOffset();
        scrollView->setContentOffset({offset.x, offset.y + screen.height});
    }
    scrollView->setContentOffset(remembered);
    return picture.makeImage();
}

ui::ImagePtr imageRepresentation(ui::WebView& webView) {
    return imageRepresentationWithHeightScale(webView, 1.0);
}

ui::ImagePtr imageScreen(ui::WebView& webView) {
    return imageWithBitmap(ui::render(webView));
}

}  // namespace lumesca::WebViewImage
