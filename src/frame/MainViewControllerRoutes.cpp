#include "frame/MainViewControllerRoutes.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "appcentre/AppCentreScreenEntry.h"
#include "city/CityScreenEntry.h"
#include "foundation/InfoItem.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/RollAdsDataDTO.h"
#include "frame/BaseViewController.h"
#include "frame/MainViewControllerLinks.h"
#include "frame/SharedWebViewController.h"
#include "frame/WebViewViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "widgets/CustomWebViewViewControllerEntry.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr int kMainRoutesTipSeconds = 1;
// The statistic type of a visit to the news list.
constexpr const char* kMainRoutesNewsListStatistic = "2";
constexpr const char* kMainRoutesRedEnvelopeAction = "activity";
constexpr const char* kMainRoutesPrizeCenterTitle = "领奖中心";

}  // namespace

bool MainViewControllerRoutes::push(BaseViewController& tab,
                                    const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) {
        return false;
    }
    const auto navigation = tab.navigationController();
    if (!navigation) {
        return false;
    }
    navigation->pushViewController(screen, true);
    return true;
}

bool MainViewControllerRoutes::pushClass(BaseViewController& tab, std::string_view className,
                                         const std::function<void(ui::ViewController&)>& configure) {
    const auto screen = ui::ClassRegistry::shared().createController(className);
    if (!screen) {
        return false;
    }
    if (configure) {
        configure(*screen);
    }
    return push(tab, screen);
}

void MainViewControllerRoutes::openNews(BaseViewController& tab, const InfoItem& item) {
    pushClass(tab, "NewsDetailViewController", [&item](ui::ViewController& screen) {
        if (auto entry = dynamic_cast<CityScreenEntry*>(&screen)) {
            entry->initWithInfo(item);
        }
    });
}

void MainViewControllerRoutes::openNewsList(BaseViewController& tab) {
    pushClass(tab, "NewTopicInfoListViewController");
    HttpConnctionManager::sharedInstance().statisticsData_Time_Desid_successBlock_failedBolck(
        kMainRoutesNewsListStatistic, LocalTimeUtil::getCurrentTime(), "", [](const nlohmann::json&) {},
        [](const ApiOperationPtr&, const ApiError&) {});
}

void MainViewControllerRoutes::openApp(BaseViewController& tab, std::shared_ptr<AppModel> model) {
    pushClass(tab, "APPDetailViewController", [&model](ui::ViewController& screen) {
        if (auto entry = dynamic_cast<AppCentreScreenEntry*>(&screen)) {
            entry->setModel(std::move(model));
        }
    });
}

void MainViewControllerRoutes::openAppList(BaseViewController& tab) {
    pushClass(tab, "AppListViewController", [](ui::ViewController& screen) {
        if (auto entry = dynamic_cast<AppCentreScreenEntry*>(&screen)) {
            entry->initWithFromMyApps_Data(false, nlohmann::ordered_json());
        }
    });
}

void MainViewControllerRoutes::openWebPage(BaseViewController& tab, const std::string& url, bool needUserInfo,
                                           const std::string& title, bool isPop) {
    auto page = WebViewViewController::initWithUrl_isNeedUserInfo(url, needUserInfo);
    page->isPop = isPop;
    if (!title.empty()) {
        page->setTitle(title);
    }
    push(tab, page);
}

void MainViewControllerRoutes::openPrizeCenter(BaseViewController& tab) {
    openWebPage(tab, MainViewControllerLinks::prizeCenter(), true, kMainRoutesPrizeCenterTitle, true);
}

void MainViewControllerRoutes::openCustomWebPage(BaseViewController& tab, const std::string& url) {
    pushClass(tab, "CustomWebViewViewController", [&url](ui::ViewController& screen) {
        if (auto page = dynamic_cast<CustomWebViewViewControllerEntry*>(&screen)) {
            page->initWithUrl(url);
        }
    });
}

void MainViewControllerRoutes::openSharedWebUrl(BaseViewController& tab, const std::string& url,
                                                const std::string& title) {
    auto page = SharedWebViewController::initWithUrl_isNeedUserInfo(url, true);
    page->setTitle(title);
    push(tab, page);
}

void MainViewControllerRoutes::openAd(BaseViewController& tab, const std::shared_ptr<RollAdsDataDTO>& ad,
                                      std::weak_ptr<WebViewViewControllerDelegate> webDelegate) {
    if (!ad || ad->adsAction.empty()) {
        return;
    }
    if (ad->adsAction == kMainRoutesRedEnvelopeAction) {
        pushClass(tab, "MainHongbaoViewController");
        return;
    }
    auto page = SharedWebViewController::initWithInfo(ad);
    page->webDelegate = std::move(webDelegate);
    push(tab, page);
}

void MainViewControllerRoutes::showLimitedAccountTip(BaseViewController& tab) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kLimitedAccountTip, tab.view(),
                                                                    kMainRoutesTipSeconds);
}

}  // namespace lumesca
