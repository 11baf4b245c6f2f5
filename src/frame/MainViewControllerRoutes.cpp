/*
 * Turns a tap on a home tab into a screen pushed on that tab's navigation stack. Web addresses and
 * advertisements become page objects, built here or by the shared page makers, while the news and
 * red-envelope screens are asked for by class name. Nothing is kept between calls: each function
 * works from its arguments and the tab it is given.
 */
#include "frame/MainViewControllerRoutes.h"

#include "campaigns/CampaignScreenEntry.h"
#include "city/CityScreenEntry.h"
#include "foundation/InfoItem.h"
#include "foundation/RollAdsDataDTO.h"
#include "screens/BaseViewController.h"
#include "screens/MainViewControllerLinks.h"
#include "screens/ScreenRoutes.h"
#include "screens/WebViewViewController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr int kMainRoutesTipSeconds = 1;
constexpr const char* kMainRoutesRedEnvelopeAction = "activity";
constexpr const char* kMainRoutesPrizeCenterTitle = "领奖中心";

}  // namespace

void MainViewControllerRoutes::openNews(BaseViewController& tab, const InfoItem& item) {
    ScreenRoutes::pushClass(tab, "NewsDetailViewController", [&item](ui::ViewController& screen) {
        // The screen arrives as a plain view controller, so the cast finds out whether it can take
        // a news item; if not, none is handed over. The lambda holds the item by reference and
        // must therefore run before openNews returns.
        if (auto entry = dynamic_cast<CityScreenEntry*>(&screen)) {
            entry->initWithInfo(item);
        }
    });
}

void MainViewControllerRoutes::openWebPage(BaseViewController& tab, const std::string& url, bool needUserInfo,
                                           const std::string& title, bool isPop) {
    auto page = WebViewViewController::initWithUrl_isNeedUserInfo(url, needUserInfo);
    page->isPop = isPop;
    // An empty title makes no call, so the page keeps whatever title it has by itself.
    if (!title.empty()) {
        page->setTitle(title);
    }
    ScreenRoutes::push(tab, page);
}

void MainViewControllerRoutes::openPrizeCenter(BaseViewController& tab) {
    openWebPage(tab, MainViewControllerLinks::prizeCenter(), true, kMainRoutesPrizeCenterTitle, true);
}

void MainViewControllerRoutes::openSharedWebUrl(BaseViewController& tab, const std::string& url,
                                                const std::string& title) {
    ScreenRoutes::push(tab, makeSharedWebPage(url, title));
}

void MainViewControllerRoutes::openAd(BaseViewController& tab, const std::shared_ptr<RollAdsDataDTO>& ad,
                                      std::weak_ptr<WebViewViewControllerDelegate> webDelegate) {
    // The null test has to come first, because the second half reads through the pointer.
    if (!ad || ad->adsAction.empty()) {
        return;
    }
    if (ad->adsAction == kMainRoutesRedEnvelopeAction) {
        ScreenRoutes::pushClass(tab, "MainHongbaoViewController");
        return;
    }
    ScreenRoutes::push(tab, makeSharedAdPage(ad, std::move(webDelegate)));
}

void MainViewControllerRoutes::showLimitedAccountTip(BaseViewController& tab) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kLimitedAccountTip, tab.view(),
                                                                    kMainRoutesTipSeconds);
}

}  // namespace lumesca
