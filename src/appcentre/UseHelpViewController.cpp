/*
 * Loads helpUrl into a web view that fills the screen below the navigation bar. The address is
 * read once, in viewDidLoad, so it has to be set before the view loads.
 */
#include "appcentre/UseHelpViewController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screens/WebViewViewController.h"

namespace lumesca {

void UseHelpViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    webView_ = ui::make<ui::WebView>(ui::Rect{0, kNavigationBarHeight, ui::Screen::main().width(),
                                              ui::Screen::main().height() - kNavigationBarHeight});
    webView_->setScalesPageToFit(true);
    view()->addSubview(webView_);
    webView_->loadRequest(WebViewViewController::pageRequest(helpUrl));
}

}  // namespace lumesca
