/*
 * Shows one web page below the bar and ties the waiting spinner to the page's load callbacks. The
 * web view is made by the first initWithUrl and reused for later addresses.
 */
#include "screens/CustomWebViewViewController.h"

#include <nlohmann/json.hpp>

#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "screens/WebViewViewController.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(CustomWebViewViewController)

CustomWebViewViewController::CustomWebViewViewController(std::string url) : url_(std::move(url)) {}

// Loading starts here, not in the constructor, because initWithUrl hands out shared pointers to
// this object. With an empty address nothing loads until initWithUrl is called.
void CustomWebViewViewController::init() {
    BaseViewController::init();
    if (!url_.empty()) {
        initWithUrl(url_);
    }
}

void CustomWebViewViewController::initWithUrl(const std::string& url) {
    url_ = url;
    if (!web_) {
        const auto& screen = ui::Screen::main();
        web_ = ui::make<ui::WebView>(
            ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
        web_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(selfAs(this)));
        web_->scrollView()->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(selfAs(this)));
        web_->setScalesPageToFit(true);
        view()->addSubview(web_);
    }
    setTitle(kTitle);
    web_->loadRequest(WebViewViewController::pageRequest(url_));
}

void CustomWebViewViewController::didStartLoad(ui::WebView&) {
    // The spinner ends by itself after 10 s, even if the page is still loading; finishing or
    // failing earlier removes it sooner.
    showWaitingViewWith(kWaitingSeconds);
}

void CustomWebViewViewController::didFinishLoad(ui::WebView&) {
    removeWaitingView();
    os::UserDefaults::standard()->setObject(kCacheModelKey, nlohmann::json(0));
}

void CustomWebViewViewController::didFailLoad(ui::WebView&, const std::string&) {
    removeWaitingView();
}

}  // namespace lumesca
