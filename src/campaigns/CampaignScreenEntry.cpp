/*
 * Gives other subsystems plain functions for the campaign screens, so they need the concrete
 * classes neither by name nor by include. Each function passes its arguments on to the manager or
 * view that does the work, and the page makers return base types.
 */
#include "campaigns/CampaignScreenEntry.h"

#include "campaigns/MainEventManager.h"
#include "campaigns/SharedWebViewController.h"
#include "campaigns/SignInView.h"
#include "campaigns/WebTrafficView.h"

namespace lumesca {

void requestMainEvents() {
    MainEventManager::requestEventList();
}

void setMainEventDelegate(std::weak_ptr<MainEventDelegate> delegate) {
    MainEventManager::shared().setDelegate(std::move(delegate));
}

bool saveMainEventSignInDate() {
    return MainEventManager::saveSignInDate();
}

void showWebTraffic(std::function<void()> join) {
    WebTrafficView::show()->setJoinBlock(std::move(join));
}

std::shared_ptr<ui::View> makeSignInView(ui::Rect frame, const std::string& title, const std::string& tips,
                                         std::function<void()> go) {
    auto signIn = SignInView::initWithFrame_title_tips(frame, title, tips);
    signIn->setGoBlock(std::move(go));
    return signIn;
}

std::shared_ptr<ui::ViewController> makeSharedWebPage(const std::string& url, const std::string& title) {
    // The true asks for the user's details to go with the event page; the ad page below is built
    // from its ad record instead.
    auto page = SharedWebViewController::initWithUrl_isNeedUserInfo(url, true);
    page->setTitle(title);
    return page;
}

std::shared_ptr<ui::ViewController> makeSharedAdPage(
    std::shared_ptr<RollAdsDataDTO> ad, std::weak_ptr<WebViewViewControllerDelegate> webDelegate) {
    auto page = SharedWebViewController::initWithInfo(std::move(ad));
    // Set before the page is handed out, so the delegate is in place by the time the caller shows
    // it.
    page->webDelegate = std::move(webDelegate);
    return page;
}

}  // namespace lumesca
