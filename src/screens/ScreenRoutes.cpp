/*
 * Opens screens on the opener's navigation stack. The named routes go through pushClass, which
 * creates the screen, configures it and hands it to push; push does the actual navigation and
 * reports whether it could.
 */
#include "screens/ScreenRoutes.h"

#include "api/HttpConnctionManager.h"
#include "foundation/LocalTimeUtil.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "screens/BaseViewController.h"
#include "screens/CustomWebViewViewControllerEntry.h"

namespace lumesca {
namespace {

// The statistic type of a visit to the news list.
constexpr const char* kScreenRoutesNewsListStatistic = "2";

}  // namespace

bool ScreenRoutes::push(BaseViewController& opener, const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) {
        return false;
    }
    const auto navigation = opener.navigationController();
    if (!navigation) {
        return false;
    }
    navigation->pushViewController(screen, true);
    return true;
}

bool ScreenRoutes::pushClass(BaseViewController& opener, std::string_view className,
                             const std::function<void(ui::ViewController&)>& configure) {
    const auto screen = ui::ClassRegistry::shared().createController(className);
    if (!screen) {
        return false;
    }
    // Arguments are set before the push, so the screen has them when it appears. This runs even if
    // push then finds no navigation stack.
    if (configure) {
        configure(*screen);
    }
    return push(opener, screen);
}

void ScreenRoutes::openNewsList(BaseViewController& opener) {
    // The result is ignored, so the visit is reported even when no screen opened.
    pushClass(opener, "NewTopicInfoListViewController");
    HttpConnctionManager::sharedInstance().statisticsData_Time_Desid_successBlock_failedBolck(
        kScreenRoutesNewsListStatistic, LocalTimeUtil::getCurrentTime(), "", [](const nlohmann::json&) {},
        [](const ApiOperationPtr&, const ApiError&) {});
}

void ScreenRoutes::openCustomWebPage(BaseViewController& opener, const std::string& url) {
    // Holding url by reference works because pushClass calls configure before it returns.
    pushClass(opener, "CustomWebViewViewController", [&url](ui::ViewController& screen) {
        // A screen of another type is still pushed, just without the address.
        if (auto page = dynamic_cast<CustomWebViewViewControllerEntry*>(&screen)) {
            page->initWithUrl(url);
        }
    });
}

}  // namespace lumesca
