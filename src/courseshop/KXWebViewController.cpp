/*
 * Builds the address of a course shop page for the logged-in user, shows it in a web view and
 * answers the calls its script makes. The creation functions turn a resource id and page type into
 * an address; every load decision then schedules configJS, which binds the script names to the
 * private handlers. Handlers that report a purchase post kCourseUpdate before the page leaves the
 * stack, one of them waiting for an alert to be pressed first. Script functions and deferred work
 * hold the page only weakly, so they do nothing once it is gone.
 */
#include "courseshop/KXWebViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "courseshop/CourseRecords.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXDataModel.h"
#include "foundation/DES3Util.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/ServerEndpoints.h"
#include "platform/net/FormEncoding.h"
#include "platform/os/Dispatch.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

void KXWebViewController::init() {
    WebViewViewController::init();
    // Set after the base init, so that a value given there does not win.
    isPop = true;
}

std::shared_ptr<KXWebViewController> KXWebViewController::initWithResId_type(const nlohmann::json& resId,
                                                                             int type) {
    return initWithResId_type_isNeedUserInfo_param(resId, type, false, std::nullopt);
}

std::shared_ptr<KXWebViewController> KXWebViewController::initWithResId_type_isNeedUserInfo_param(
    const nlohmann::json& resId, int type, bool isNeedUserInfo, std::optional<std::string> param) {
    // The id may be a text or a number, so it becomes text before it goes into the address.
    return ui::make<KXWebViewController>(pageAddress(resourceIdText(resId), type), isNeedUserInfo,
                                         std::move(param));
}

std::string KXWebViewController::pageName(int type) {
    switch (type) {
        case kOrderPage:
            return "make";
        case kBundleOrderPage:
            return "makeActPackOrder";
        // Any other value also lands here, so 0 and 7 both give the resource page.
        default:
            return "resindex";
    }
}

std::string KXWebViewController::pageAddress(const std::string& resId, int type) {
    // The two ids are joined before encryption: user "12" and resource "34" encrypt "12,34", and a
    // bundle's ids simply add more commas. Encoding has to come last, because the encrypted text
    // may hold characters with a meaning of their own in a query.
    const std::string extend =
        net::formEncodeComponent(DES3Util::encryptWithAds(LoginUserUtil::userId() + "," + resId));
    return serverBaseUrl(ServerRole::TerminalGateway) + kPageFormat + pageName(type) + "?extend=" + extend +
           "&userType=" + LoginUserUtil::userType();
}

std::shared_ptr<WebViewViewController> KXWebViewController::staticPage() {
    // Made as the base class, so this page has neither the script functions below nor the flv
    // handling.
    auto page =
        WebViewViewController::initWithUrl(serverBaseUrl(ServerRole::TerminalGateway) + kStaticPagePath);
    page->setTitle(kStaticPageTitle);
    return page;
}

// ---- The page's script bridge ----

void KXWebViewController::configJS() {
    const std::weak_ptr<KXWebViewController> weak = selfAs(this);
    // Wraps a handler so that the page is locked for the length of the call and cannot be
    // destroyed halfway through. A call that arrives after the page is gone is dropped.
    const auto withPage = [weak](auto action) {
        return [weak, action](const std::vector<std::string>& arguments) {
            if (const auto page = weak.lock()) {
                action(*page, arguments);
            }
        };
    };
    setScriptFunction("play",
                      withPage([](KXWebViewController& page, const std::vector<std::string>& arguments) {
                          page.play(firstArgument(arguments));
                      }));
    setScriptFunction("insertRes",
                      withPage([](KXWebViewController& page, const std::vector<std::string>& arguments) {
                          page.insertRes(arguments);
                      }));
    setScriptFunction("expTips",
                      withPage([](KXWebViewController& page, const std::vector<std::string>& arguments) {
                          page.expTips(firstArgument(arguments));
                      }));
    setScriptFunction("down_file",
                      withPage([](KXWebViewController& page, const std::vector<std::string>& arguments) {
                          page.downFile(arguments);
                      }));
    setScriptFunction("buy_success", withPage([](KXWebViewController& page, const std::vector<std::string>&) {
                          page.buySuccess();
                      }));
    setScriptFunction(
        "order_success",
        withPage([](KXWebViewController& page, const std::vector<std::string>&) { page.orderSuccess(); }));
    setScriptFunction("pushToBag", withPage([](KXWebViewController& page, const std::vector<std::string>&) {
                          page.pushToBag();
                      }));
}

void KXWebViewController::play(const std::string& address) {
    LOG_INFO("播放{}", address);
    // The address is copied into the block, because the reference may not outlive this call.
    os::dispatch_main([weak = std::weak_ptr<KXWebViewController>(selfAs(this)), address] {
        if (const auto page = weak.lock()) {
            page->presentVideoPlayer(address);
        }
    });
}

void KXWebViewController::insertRes(const std::vector<std::string>& arguments) {
    LOG_INFO("插入数据{}", nlohmann::json(arguments).dump());
    // The record is added before the notification is posted, so a listener that reads the history
    // at once finds it.
    KXDBManager::addHistoryWithModel(*KXDataModel::creatModelWithArray(arguments));
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kHistoryUpdate);
}

void KXWebViewController::expTips(const std::string& text) {
    LOG_INFO("提示{}", text);
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

void KXWebViewController::downFile(const std::vector<std::string>& arguments) {
    // From [a, b, c], a is the address to open, while c and b go into the statistics call. With
    // fewer than three arguments the statistics are skipped and the address is still opened. Both
    // callbacks are empty, so the outcome of the call has no effect on the download.
    if (arguments.size() >= 3) {
        HttpConnctionManager::sharedInstance().statisticsData_Time_Desid_successBlock_failedBolck(
            arguments[2], LocalTimeUtil::getCurrentTime(), arguments[1], [](const nlohmann::json&) {},
            [](const ApiOperationPtr&, const ApiError&) {});
    }
    const std::string address = firstArgument(arguments);
    LOG_INFO("下载地址:{}", address);
    openOutside(address);
}

void KXWebViewController::buySuccess() {
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        kPaidTitle, kPaidText, kPaidButton, std::nullopt);
    // The page stays until the alert reports a press to alertView_clickButtonWithIndex, which then
    // pops it.
    alert->setDelegate(std::static_pointer_cast<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

// The index is ignored: buySuccess gives its alert a single button title, so any press means
// leaving.
void KXWebViewController::alertView_clickButtonWithIndex(CommonAlertView&, int) {
    pop(true);
}

void KXWebViewController::orderSuccess() {
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    pop(true);
}

void KXWebViewController::pushToBag() {
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    // The block may push screens on the same stack: keep it and this page alive until it has run.
    [[maybe_unused]] const auto self = selfAs(this);
    const auto block = buySuccessBlock;
    // The pop comes before the block, so a screen the block pushes lands on the one below this
    // page and not on top of this page.
    pop(false);
    if (block) {
        block();
    }
}

void KXWebViewController::pop(bool animated) {
    // Without a navigation controller there is nothing to leave, and the call does nothing.
    if (const auto navigation = navigationController()) {
        navigation->popViewController(animated);
    }
}

// ---- Navigation decisions ----

std::string KXWebViewController::pathExtensionOf(const std::string& address) {
    // Only the last segment is searched, so a dot in an earlier one does not count: "/a.b/clip"
    // gives an empty text and "/a.b/clip.flv" gives "flv". With a query, "clip.flv?x=1" gives
    // "flv?x=1".
    const auto slash = address.rfind('/');
    const std::string segment = slash == std::string::npos ? address : address.substr(slash + 1);
    const auto dot = segment.rfind('.');
    return dot == std::string::npos ? std::string() : segment.substr(dot + 1);
}

bool KXWebViewController::shouldStartLoad(ui::WebView&, const ui::URLRequest& request,
                                          ui::WebNavigationType) {
    // A newly loaded document starts with a fresh script context, so the functions are registered
    // again for every request, kConfigDelay after the decision.
    os::dispatch_after(kConfigDelay, [weak = std::weak_ptr<KXWebViewController>(selfAs(this))] {
        if (const auto page = weak.lock()) {
            page->configJS();
        }
    });
    // The comparison is exact and includes any query. The player is shown in addition to the load,
    // which goes ahead for every address.
    if (pathExtensionOf(request.url) == "flv") {
        presentVideoPlayer(request.url);
    }
    return true;
}

}  // namespace lumesca
