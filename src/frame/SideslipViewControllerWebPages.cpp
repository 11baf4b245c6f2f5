/*
 * Opens two kinds of web page from the menu, each built first and then handed to
 * ScreenRoutes::push with this controller as the origin; the sign-in page gets its title before
 * the push.
 */
#include "frame/SideslipViewController.h"
#include "profile/ProfileScreenEntry.h"
#include "screens/ScreenRoutes.h"
#include "screens/WebViewViewController.h"

namespace lumesca {

void SideslipViewController::pushToExp(const std::shared_ptr<ExpWebViewDeleagte>& expDelegate) {
    ScreenRoutes::push(*this, makeExpWebPage(expDelegate));
}

void SideslipViewController::pushToSignInUrl_name(const std::string& url, const std::string& name) {
    auto page = WebViewViewController::initWithUrl_isNeedUserInfo(url, true);
    page->setTitle(name);
    ScreenRoutes::push(*this, page);
}

}  // namespace lumesca
