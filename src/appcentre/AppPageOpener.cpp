/*
 * Prepares an app's web page: splits its address from the form body, builds the titled page with
 * the app's token, and words the notice for website-only apps.
 */
#include "appcentre/AppPageOpener.h"

#include "appcentre/AppModel.h"
#include "foundation/Config.h"
#include "screens/WebViewViewController.h"

namespace lumesca::AppPageOpener {

PageAddress splitAuthProduct(const std::string& url) {
    PageAddress page;
    const std::size_t marker = url.find(kAuthProductMarker);
    if (marker == std::string::npos) {
        page.address = url;
    } else {
        // The cut falls behind the marker: in "p/authProduct?a=b" it starts at 2 and is 12 long,
        // so the body begins at 14. A marker at the very end gives an empty body, not a missing
        // one.
        const std::size_t cut = marker + std::char_traits<char>::length(kAuthProductMarker);
        page.address = url.substr(0, cut);
        page.body = url.substr(cut);
    }
    // Runs after the split, so spaces in the body stay as they are.
    for (char& character : page.address) {
        if (character == ' ') {
            character = '+';
        }
    }
    return page;
}

bool isPresent(const std::optional<std::string>& text) {
    return text && !text->empty();
}

std::shared_ptr<WebViewViewController> makeAppPage(const std::string& address,
                                                   const std::optional<std::string>& param,
                                                   const AppModel& app) {
    auto page = WebViewViewController::initWithUrl_isNeedUserInfo_param(address, false, param);
    if (isPresent(app.openid)) {
        page->appToken = *app.openid;
    }
    page->setTitle(app.name.value_or(""));
    return page;
}

std::string websiteOnlyMessage() {
    return "该产品仅限网站端使用，请登录Lumesca网站（" + Config::shared().serviceWebsite() +
           ")进入资源中心下载使用";
}

}  // namespace lumesca::AppPageOpener
