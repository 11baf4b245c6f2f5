/*
 * Builds the scrolling page and fills it by a chain of requests. requestData takes a ticket from
 * reload_ and hands it down the chain; each reply checks it before touching the page, so a newer
 * reload quietly ends an older one. The show methods store the raw app arrays, and the two grids
 * pull them back through the data source methods, which tell the grids apart by tag. Replies work
 * on views that viewDidLoad creates, so it has to run before one arrives. Callbacks hold the tab
 * weakly and do nothing to the page once it is gone.
 */
#include "appcentre/ApplicationViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppCentreReply.h"
#include "appcentre/AppCentreScreenEntry.h"
#include "appcentre/AppModel.h"
#include "appcentre/AppPageOpener.h"
#include "appcentre/ApplicationHeaderView.h"
#include "appcentre/HotAppsView.h"
#include "campaigns/SharedWebViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "screens/MainDataModel.h"
#include "screens/ScreenRoutes.h"
#include "screens/WebViewViewController.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ApplicationViewController)

namespace {

constexpr const char* kApplicationUserHeadKey = "userHeadImageUrl";

}  // namespace

ApplicationViewController::ApplicationViewController() = default;

ApplicationViewController::~ApplicationViewController() {
    // The refresh header is made in viewDidLoad, so a tab dropped before its view loaded has
    // nothing to detach.
    if (refreshHeader_) {
        refreshHeader_->detach();
    }
}

void ApplicationViewController::init() {
    BaseViewController::init();
    const std::weak_ptr<ApplicationViewController> weak = selfAs(this);
    followOwner(AppCentreNotifications::kUpdateUseImage, nullptr, [weak](const nlohmann::json&) {
        if (const auto tab = weak.lock()) {
            tab->updateUserImageMethod();
        }
    });
    // Either notification reruns the whole chain, advertisements included, because requestData is
    // the only way into it.
    followOwners({AppCentreNotifications::kAddOrder, AppCentreNotifications::kCancelOrder}, nullptr,
                 [weak](const nlohmann::json&) {
                     if (const auto tab = weak.lock()) {
                         tab->requestData();
                     }
                 });
}

// Creates the model on first use, so a caller gets a valid reference even before any
// advertisements have arrived. Later replies are parsed into this same object.
const MainDataModel& ApplicationViewController::rollAdsModel() {
    if (!rollAdsModel_) {
        rollAdsModel_ = std::make_unique<MainDataModel>();
    }
    return *rollAdsModel_;
}

void ApplicationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(LoginUserUtil::isTeacher() ? kTeacherTitle : kParentTitle);
    removeBackBtn();

    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    // The frame lies between the navigation bar and the 49-high tab bar, so both heights come off
    // the screen's. Positions inside it count from the lower edge of the navigation bar, which
    // endReload has to allow for.
    srcAppBck_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, width, height - kNavigationBarHeight - kTabBarHeight});
    srcAppBck_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    srcAppBck_->setShowsVerticalScrollIndicator(false);
    view()->addSubview(srcAppBck_);

    // The height follows the width: a 375-wide screen gives a header 0.44 * 375 = 165 high.
    appHeaderView_ = ui::make<ApplicationHeaderView>(ui::Rect{0, 0, width, kHeaderRatio * width});
    appHeaderView_->setDelegate(std::weak_ptr<ApplicationHeaderDelegate>(selfAs(this)));
    srcAppBck_->addSubview(appHeaderView_);

    refreshHeader_ = ui::make<sdk::RefreshHeaderView>();
    refreshHeader_->attachTo(srcAppBck_);
    const std::weak_ptr<ApplicationViewController> weak = selfAs(this);
    refreshHeader_->setBeginRefreshingCallback([weak](sdk::RefreshBaseView&) {
        if (const auto tab = weak.lock()) {
            tab->requestData();
        }
    });
    // The first load is left to the refresh header, whose callback calls requestData. The callback
    // therefore has to be set before this line.
    refreshHeader_->beginRefreshing();
}

void ApplicationViewController::backBtnClicked() {
    if (const auto container = m_delegate.lock()) {
        container->onShowSliderView();
    }
}

void ApplicationViewController::updateUserImageMethod() {
    // A missing or non-string stored value is passed on as an empty string.
    const auto address = os::UserDefaults::standard()->object(kApplicationUserHeadKey);
    updateUserImage(address && address->is_string() ? address->get<std::string>() : std::string());
}

// ---- The reload chain ----

void ApplicationViewController::requestData() {
    // Asking makes the tickets of earlier reloads stale, so replies still on their way to an older
    // chain are dropped when they come.
    requestAds(reload_.ask());
}

void ApplicationViewController::requestAds(const LatestRequest::Ticket& reload) {
    const std::weak_ptr<ApplicationViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getRollAds_successBlock_failedBolck(
        LoginUserUtil::isTeacher() ? kTeacherAdsType : kParentAdsType,
        [weak, reload](const nlohmann::json& reply) {
            const auto tab = weak.lock();
            // A stale reply also starts no further request. Ending the refresh is then up to the
            // newer chain.
            if (!tab || !reload.isLatest()) {
                return;
            }
            if (isReplySuccess(reply)) {
                // Called only so that the model exists: the accessor returns a const reference, so
                // the parsing below goes through the member itself.
                tab->rollAdsModel();
                tab->rollAdsModel_->parseRollAds(reply);
                tab->appHeaderView_->setRollAdsModel(*tab->rollAdsModel_);
            } else {
                LOG_INFO("学习页广告获取失败:{}", AppCentreReply::message(reply));
            }
            // Stands outside the branches so that a refused advertisement reply doesn't hold back
            // the user's apps. The header then keeps what it showed before.
            tab->requestMyApps(reload);
        },
        [weak, reload](const ApiOperationPtr&, const ApiError& error) {
            // Logged before the ticket is checked, so failures of overtaken reloads appear in the
            // log as well.
            LOG_INFO("学习页广告获取失败:{}", error.message);
            if (const auto tab = weak.lock(); tab && reload.isLatest()) {
                tab->requestMyApps(reload);
            }
        });
}

// Second link of the chain. Unlike the other two, it tells the user about a failure with a tip;
// the grid then keeps the apps of the last good reply, since showMyApps isn't called.
void ApplicationViewController::requestMyApps(const LatestRequest::Ticket& reload) {
    const std::weak_ptr<ApplicationViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getMyAppListWithAppType_SuccessBlock_failedBlock(
        kMyAppsType,
        [weak, reload](const nlohmann::json& reply) {
            const auto tab = weak.lock();
            if (!tab || !reload.isLatest()) {
                return;
            }
            if (isReplySuccess(reply)) {
                tab->showMyApps(AppCentreReply::data(reply));
            } else {
                tab->showTip(AppCentreReply::message(reply));
            }
            tab->requestHotApps(reload);
        },
        [weak, reload](const ApiOperationPtr&, const ApiError&) {
            if (const auto tab = weak.lock(); tab && reload.isLatest()) {
                tab->showTip(kNetworkFailure);
                tab->requestHotApps(reload);
            }
        });
}

// Last link of the chain, so each current outcome has to stop the refresh header here. Failures
// are only logged, and the recommended apps already on the page stay.
void ApplicationViewController::requestHotApps(const LatestRequest::Ticket& reload) {
    const std::weak_ptr<ApplicationViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getMyAppListWithAppType_SuccessBlock_failedBlock(
        kHotAppsType,
        [weak, reload](const nlohmann::json& reply) {
            const auto tab = weak.lock();
            if (!tab || !reload.isLatest()) {
                return;
            }
            if (isReplySuccess(reply)) {
                tab->showHotApps(AppCentreReply::data(reply));
            } else {
                LOG_INFO("热门应用读取失败:{}", AppCentreReply::message(reply));
            }
            // Runs for a refused reply too, since the user's apps may have changed the page's
            // height earlier in the same chain.
            tab->endReload();
        },
        [weak, reload](const ApiOperationPtr&, const ApiError& error) {
            LOG_INFO("热门应用读取失败:{}", error.message);
            if (const auto tab = weak.lock(); tab && reload.isLatest()) {
                tab->refreshHeader_->endRefreshing();
            }
        });
}

void ApplicationViewController::showMyApps(const nlohmann::json& apps) {
    // Anything but an array counts as an empty list, so the size and the grid's parsing below can
    // rely on an array.
    myAppsData_ = apps.is_array() ? apps : nlohmann::json::array();
    // Eight apps fit the grid and need no button; a ninth turns it on. The full list stays in
    // myAppsData_ because the grid cuts only its own copy, and clickedMoreItemOfAppsView passes
    // all of it on.
    needMore_ = myAppsData_.size() > kMyAppsShown;
    isFromMyApp_ = needMore_;
    if (!myAppsView_) {
        const double width = ui::Screen::main().width();
        // A fifth app starts a second row, hence the taller starting frame. It is provisional:
        // setDatasource sets the height from the rows, 40 + 2 * 90 = 220 for two.
        const double height = myAppsData_.size() >= 5 ? kTallGridHeight : kGridHeight;
        myAppsView_ = ui::make<HotAppsView>(
            ui::Rect{0, appHeaderView_->frame().maxY() + kSectionGap, width, height}, "2", needMore_);
        // The tag has to be in place before setDatasource, which calls straight back into
        // titleOfAppsView and dataSourceOfAppsView, and both choose by it.
        myAppsView_->setTag(kMyAppsTag);
        myAppsView_->setDelegate(std::weak_ptr<HotAppsDelegate>(selfAs(this)));
        srcAppBck_->addSubview(myAppsView_);
    }
    // A grid kept from an earlier reload still has that reload's setting, so it is renewed each
    // time.
    myAppsView_->setNeedMore(needMore_);
    // Setting the same source again is how the grid reloads: it reads myAppsData_ at once and may
    // change its height. The hot grid can therefore be placed only after this.
    myAppsView_->setDatasource(std::weak_ptr<HotAppsDatasource>(selfAs(this)));
    placeHotApps();
}

void ApplicationViewController::showHotApps(const nlohmann::json& apps) {
    hotAppsData_ = apps.is_array() ? apps : nlohmann::json::array();
    if (!hotAppsView_) {
        // The y of 0 and the height are placeholders: setDatasource fits the height to the rows
        // and placeHotApps sets y.
        hotAppsView_ = ui::make<HotAppsView>(ui::Rect{0, 0, ui::Screen::main().width(), kGridHeight},
                                             HotAppsView::kHotType, true);
        hotAppsView_->setTag(kHotAppsTag);
        hotAppsView_->setDelegate(std::weak_ptr<HotAppsDelegate>(selfAs(this)));
        srcAppBck_->addSubview(hotAppsView_);
    }
    hotAppsView_->setDatasource(std::weak_ptr<HotAppsDatasource>(selfAs(this)));
    placeHotApps();
}

// The hot grid stays directly below the user's apps (or the header while there are none).
void ApplicationViewController::placeHotApps() {
    // On the first reload the user's apps arrive before this grid has been made; showHotApps calls
    // again once it exists.
    if (!hotAppsView_) {
        return;
    }
    ui::Rect frame = hotAppsView_->frame();
    // The gap is added only under the header, as the user's grid already starts below it. On a
    // 375-wide screen the header ends at 165, the user's grid starts at 175 and with two rows ends
    // at 395, where the hot grid begins.
    frame.origin.y = myAppsView_ ? myAppsView_->frame().maxY() : appHeaderView_->frame().maxY() + kSectionGap;
    hotAppsView_->setFrame(frame);
}

void ApplicationViewController::endReload() {
    refreshHeader_->endRefreshing();
    const double height = ui::Screen::main().height();
    const double bottom = hotAppsView_ ? hotAppsView_->frame().maxY() : 0;
    // The bottom is measured inside the scroll view, so the navigation bar is added to compare it
    // with the top of the tab bar on the screen. A page reaching past that gets its true height. A
    // shorter one gets 49 more than the scroll view's own height, so it can still be scrolled.
    const double contentHeight = bottom + kNavigationBarHeight > height - kTabBarHeight
                                     ? bottom
                                     : height - kNavigationBarHeight;
    srcAppBck_->setContentSize({ui::Screen::main().width(), contentHeight});
}

void ApplicationViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

// ---- Grids ----

nlohmann::json ApplicationViewController::dataSourceOfAppsView(HotAppsView& grid) {
    // Returned by value, so the grid can cut its copy to the cap without shortening the stored
    // list.
    return grid.tag() == kHotAppsTag ? hotAppsData_ : myAppsData_;
}

std::string ApplicationViewController::titleOfAppsView(HotAppsView& grid) {
    return grid.tag() == kHotAppsTag ? kHotAppsTitle : kMyAppsTitle;
}

void ApplicationViewController::clickedMoreItemOfAppsView(HotAppsView& grid) {
    // Only an overfull list of the user's own apps is handed over. From the hot grid the list
    // screen gets false and a null value instead.
    if (grid.tag() == kMyAppsTag && isFromMyApp_) {
        pushAppList(true, nlohmann::ordered_json(myAppsData_));
    } else {
        pushAppList(false, nlohmann::ordered_json());
    }
}

void ApplicationViewController::pushAppList(bool fromMyApps, const nlohmann::ordered_json& data) {
    ScreenRoutes::pushClass(*this, "AppListViewController", [&](ui::ViewController& screen) {
        // The screen is created by class name and known here only as a ui::ViewController, so the
        // cast finds its data entry. A screen without that interface opens without the data.
        if (auto* entry = dynamic_cast<AppCentreScreenEntry*>(&screen)) {
            entry->initWithFromMyApps_Data(fromMyApps, data);
        }
    });
}

// Taps in the hot grid take the shared openAppCentreApp route; the user's own apps are sorted by
// type here. The app must not be null, as its type is read unchecked.
void ApplicationViewController::appsView_SelectedItem(HotAppsView& grid, const std::shared_ptr<AppModel>& app) {
    if (grid.tag() != kMyAppsTag) {
        openAppCentreApp(*this, app);
        return;
    }
    appModel_ = app;
    // Type 4 opens no page, only the website-only message; type 3 has its own screen; other types
    // open their address as a web page without a body.
    if (app->type == 4) {
        const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
            AppPageOpener::kWebsiteOnlyTitle, AppPageOpener::websiteOnlyMessage(), AppPageOpener::kWebsiteOnlyButton,
            std::nullopt);
        alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
        alert->show();
    } else if (app->type == 3) {
        ScreenRoutes::pushClass(*this, "KXNewMainViewController");
    } else {
        openH5AppWithURL_MonitorParam_Model(app->url.value_or(""), std::nullopt, app);
    }
}

void ApplicationViewController::applicationHeaderAdvertisementSelected(int index) {
    const auto& ads = rollAdsModel().arrAdsList();
    // The index comes from the carousel and the list from the model, so they are matched before
    // use: with three advertisements 0 to 2 pass, while -1 and 3 are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= ads.size()) {
        return;
    }
    const auto& ad = ads[static_cast<std::size_t>(index)];
    auto page = SharedWebViewController::initWithInfo(ad);
    page->setTitle(ad->adsTitle);
    ScreenRoutes::push(*this, page);
}

// ---- App pages ----

void ApplicationViewController::openH5AppWithURL_MonitorParam_Model(const std::string& url,
                                                                    const std::optional<std::string>& param,
                                                                    const std::shared_ptr<AppModel>& model) {
    // A null model is replaced by a default one, so callers may pass none.
    auto page = AppPageOpener::makeAppPage(url, param, model ? *model : AppModel());
    page->webDelegate = std::weak_ptr<WebViewViewControllerDelegate>(selfAs(this));
    ScreenRoutes::push(*this, page);
}

// Stands apart from the reload chain and carries no ticket, so a reload in between doesn't cancel
// it. The model travels in the callback, to be opened together with the address.
void ApplicationViewController::requestURLWithAppID_Source_id_WithModel(const std::string& appId,
                                                                       const std::string& sourceId,
                                                                       const std::shared_ptr<AppModel>& model) {
    const std::weak_ptr<ApplicationViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getAppUrlWithAppID_Source_id_successBlock_failedBlock(
        appId, sourceId,
        [weak, model](const nlohmann::json& reply) {
            if (const auto tab = weak.lock()) {
                tab->checkURLWithURL_WithModel(stringForKey(reply, "appurl"), model);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto tab = weak.lock()) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("请求失败", tab->view(), 2);
            }
        });
}

void ApplicationViewController::checkURLWithURL_WithModel(const std::string& url,
                                                          const std::shared_ptr<AppModel>& model) {
    auto page = AppPageOpener::splitAuthProduct(url);
    // An openid takes the place of the body that the split produced. It is escaped so that
    // characters with a meaning in a form body stay part of the value.
    if (model && AppPageOpener::isPresent(model->openid)) {
        page.body = "appToken=" + HttpConnctionManager::encodeToPercentEscapeString(*model->openid);
    }
    appModel_ = model;
    openH5AppWithURL_MonitorParam_Model(page.address, page.body, model);
}

}  // namespace lumesca
