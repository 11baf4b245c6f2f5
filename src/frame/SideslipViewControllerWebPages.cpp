#include "frame/SideslipViewController.h"
#include "platform/ui/NavigationController.h"
#include "profile/ProfileScreenEntry.h"
#include "screens/WebViewViewController.h"

namespace lumesca {

void SideslipViewController::pushToExp(const std::shared_ptr<ExpWebViewDeleagte>& expDelegate) {
    auto page = makeExpWebPage(expDelegate);
    if (auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

void SideslipViewController::pushToSignInUrl_name(const std::string& url, const std::string& name) {
    auto page = WebViewViewController::initWithUrl_isNeedUserInfo(url, true);
    page->setTitle(name);
    if (auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

}  // namespace lumesca
