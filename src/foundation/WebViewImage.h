#pragma once

#include "platform/ui/Image.h"

namespace ui {
class WebView;
}

// Pictures of a web page. They scroll the live web view and put it back where it was; main thread only.
namespace lumesca::WebViewImage {

// The page's whole content, `heightScale` times its height: rendered a screen at a time from the top and
// put together; nothing for a view or page without area.
ui::ImagePtr imageRepresentationWithHeightScale(ui::WebView& webView, double heightScale);
ui::ImagePtr imageRepresentation(ui::WebView& webView);
// What the web view shows now, at its frame size.
ui::ImagePtr imageScreen(ui::WebView& webView);

}  // namespace lumesca::WebViewImage
