/*
 * Runs a home tab as one scrolling column that is built empty and filled as replies arrive.
 * viewDidLoad builds the page, sends three independent requests and lays the page out once without
 * waiting for them. Banner and news replies go into the shared MainDataModel, hot apps into
 * arrApps_; the hot apps and news replies then stack the page again from the grid area's bottom
 * down. Taps come back through the delegate methods, which look the item up in the model and open
 * a screen. Callbacks hold the tab weakly and do nothing to it once it is gone.
 */
#include "frame/MainViewControllerBase.h"

#include "appcentre/AppCentreScreenEntry.h"
#include "campaigns/CampaignScreenEntry.h"
#include "foundation/DataGetters.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/MainEventModel.h"
#include "foundation/RollAdsDataDTO.h"
#include "frame/MainViewControllerRequests.h"
#include "frame/MainViewControllerRoutes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "screens/MainDataModel.h"
#include "screens/MainViewControllerLinks.h"
#include "screens/ScreenRoutes.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

ui::Color mainBaseLightGrey() {
    return ui::Color::rgb(240, 240, 240);
}

std::string mainBaseOverdueText(const std::string& name) {
    return "尊敬的Lumesca用户:\n        您订购的" + name +
           "即将到期，为了能继续使用相关服务，请您及时进入应用界面续费。";
}

}  // namespace

void MainViewControllerBase::init() {
    BaseViewController::init();
    setMainEventDelegate(std::weak_ptr<MainEventDelegate>(selfAs(this)));
}

void MainViewControllerBase::viewDidLoad() {
    BaseViewController::viewDidLoad();
    removeBackBtn();
    // The bar floats over the carousel.
    navigationBG->setBackgroundColor(ui::Color::clear());
    view()->setBackgroundColor(mainBaseLightGrey());
    // Must come before the requests: their accepted handlers use scrPageView_ and scrbk_ without a
    // null check.
    buildPage();
    requestRollAds();
    if (asksNewsBeforeHotApps()) {
        requestNews();
        GetHotApps();
    } else {
        GetHotApps();
        requestNews();
    }
    // First pass, which places the promotion image and sets the content size, so the page can be
    // used even if no reply ever comes.
    ResizeControllers();
}

void MainViewControllerBase::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // A strip that did not load is asked for again each time the tab comes back, not left blank.
    if (hotAppsFailed_) {
        // The flag is still false on the first appearance unless a request has already failed, so
        // viewDidLoad's fetch is not doubled. GetHotApps clears it again, so coming back while the
        // retry is under way sends nothing more.
        GetHotApps();
    }
}

void MainViewControllerBase::buildPage() {
    const auto& screen = ui::Screen::main();
    // Added before the scroll view, so it lies behind it.
    auto header = ui::make<ui::View>(ui::Rect{0, 0, screen.width(), kHeaderHeight});
    header->setBackgroundColor(mainBaseLightGrey());
    view()->addSubview(header);

    scrbk_ = ui::make<ui::ScrollView>(ui::Rect{0, 0, screen.width(), screen.height() - pageHeightMargin()});
    scrbk_->setBounces(false);
    scrbk_->setShowsVerticalScrollIndicator(false);
    scrbk_->setScrollEnabled(true);
    scrbk_->setBackgroundColor(mainBaseLightGrey());
    view()->addSubview(scrbk_);

    scrPageView_ = ui::make<CycleScrollView>(ui::Rect{0, 0, screen.width(), carouselHeight(screen.width())});
    scrPageView_->setDelegate(std::weak_ptr<CycleScrollViewDelegate>(selfAs(this)));
    scrbk_->addSubview(scrPageView_);

    // Has no height until layoutBelowGridArea places it. It is made here because that method uses
    // it without a null check.
    viewLabInfo_ = ui::make<ui::Button>(ui::Rect{0, 0, screen.width(), 0});
    viewLabInfo_->setBackgroundColor(ui::Color::white());
    viewLabInfo_->addTarget(this, ui::ControlEvent::TouchUpInside,
                            [weak = std::weak_ptr(selfAs(this))](ui::Control&) {
                                // The tab owns the button and the button keeps this closure, so a
                                // strong capture would keep both alive for good.
                                if (auto tab = weak.lock()) {
                                    tab->infoTouched();
                                }
                            });
    scrbk_->addSubview(viewLabInfo_);

    // The subclass starts its grid right under the carousel. From here on gridAreaBottom() has to
    // give a usable value, since the layout passes start from it.
    buildGridArea(*scrbk_, scrPageView_->frame().maxY());
}

double MainViewControllerBase::carouselHeight(double screenWidth) {
    // A width of 720 gives 318 plus the bar. The multiplication comes first to stay in double: 159
    // / 360 on its own is an integer division and would give 0.
    return screenWidth * 159 / 360 + kNavigationBarHeight;
}

void MainViewControllerBase::backBtnClicked() {
    if (auto container = m_delegate.lock()) {
        container->onShowSliderView();
    }
}

void MainViewControllerBase::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

// ---- Fetches ----

void MainViewControllerBase::requestRollAds() {
    std::weak_ptr<MainViewControllerBase> weak = selfAs(this);
    // Serves both a refusal and a failed transport; the subclass is asked when the message
    // arrives, not when the request is sent.
    auto tell = [weak](const std::string& message) {
        if (auto tab = weak.lock(); tab && tab->tellsBannerFailures()) {
            tab->showTip(message);
        }
    };
    MainViewControllerRequests::getRollAds({
        .accepted =
            [weak](const nlohmann::json& reply) {
                auto& model = MainDataModel::sharedInstance();
                // The tab is checked before parsing, so a reply that outlives it leaves the shared
                // model alone. When parseRollAds gives false the carousel keeps what it shows.
                if (auto tab = weak.lock(); tab && model.parseRollAds(reply)) {
                    // Titles and pictures are both taken from the model right after the same
                    // parse, so their positions belong to one reply; a tap's index is later looked
                    // up in that model's ad list.
                    tab->scrPageView_->setPageNames(model.adTitles());
                    tab->scrPageView_->setImageUrlNames_animationDuration(model.arrImgList(),
                                                                          kBannerDuration);
                }
            },
        .refused = tell,
        .failed = tell,
    });
}

void MainViewControllerBase::GetHotApps() {
    std::weak_ptr<MainViewControllerBase> weak = selfAs(this);
    // Cleared when the request is sent and set again only by a refusal or a failure, which is what
    // viewWillAppear looks at.
    hotAppsFailed_ = false;
    // Failures here are only logged, with no tip, and the log line is written even if the tab is
    // gone.
    auto log = [weak](const std::string& message) {
        LOG_DEBUG("{}{}", kHotAppsFailureLog, message);
        if (auto tab = weak.lock()) {
            tab->hotAppsFailed_ = true;
        }
    };
    MainViewControllerRequests::getHotApps({
        .accepted =
            [weak](const nlohmann::json& reply) {
                auto tab = weak.lock();
                if (!tab) {
                    return;
                }
                // Stored before the data source is set below, because the strip reads its apps
                // back through dataSourceOfAppsView. A reply without a "data" array gives an empty
                // list and still counts as loaded, so it is not asked for again.
                tab->arrApps_ = dtoArrayForKey(reply, "data").value_or(nlohmann::json::array());
                // The strip is made on the first accepted reply and reused by later ones.
                if (!tab->hotAppsView_) {
                    const double width = ui::Screen::main().width();
                    tab->hotAppsView_ = makeHotAppsView(
                        ui::Rect{0, tab->gridAreaBottom() + kHotAppsGap, width, kHotAppsHeight}, kHotAppsType,
                        true, std::weak_ptr<HotAppsDelegate>(tab));
                    tab->scrbk_->addSubview(hotAppsAsView(tab->hotAppsView_));
                }
                // Setting the data source again reloads the strip.
                setHotAppsDatasource(*tab->hotAppsView_, std::weak_ptr<HotAppsDatasource>(tab));
                // Not ResizeControllers, which could scroll the reader back to the top: this reply
                // may also come from a retry long after the page was first shown.
                tab->layoutBelowGridArea();
            },
        .refused = log,
        .failed = log,
    });
}

void MainViewControllerBase::requestNews() {
    std::weak_ptr<MainViewControllerBase> weak = selfAs(this);
    auto tell = [weak](const std::string& message) {
        if (auto tab = weak.lock()) {
            tab->showTip(message);
        }
    };
    MainViewControllerRequests::getNews({
        .accepted =
            [weak](const nlohmann::json& reply) {
                if (auto tab = weak.lock()) {
                    MainDataModel::sharedInstance().parseInfo(reply);
                    // Takes the full pass, so a tab whose scrollsToTopOnLayout() is true jumps to
                    // the top when the news arrive.
                    tab->ResizeControllers();
                }
            },
        .refused = tell,
        .failed = tell,
    });
}

// ---- Layout ----

void MainViewControllerBase::ResizeControllers() {
    if (!scrbk_) {
        return;
    }
    if (scrollsToTopOnLayout()) {
        scrbk_->setContentOffset({0, 0});
    }
    layoutBelowGridArea();
    // The scroll view starts at y 0 and would otherwise cover the bar, which has to stay above the
    // carousel.
    view()->bringSubviewToFront(navigationBG);
}

// Stacks the parts with a running `bottom`: each one shown starts where the previous ended. With
// the grid ending at 400, the hot apps take 410 to 550, the promotion image 550 to 650, and the
// news start at 650 if there is no notice. Before the hot apps have loaded, the promotion image
// starts at 410 instead. It can be run any number of times, since views are made once and
// afterwards only moved.
void MainViewControllerBase::layoutBelowGridArea() {
    if (!scrbk_) {
        return;
    }
    const double width = ui::Screen::main().width();
    double bottom = gridAreaBottom() + kHotAppsGap;
    if (hotAppsView_) {
        const auto strip = hotAppsAsView(hotAppsView_);
        // One row of apps fills 130 points; the strip keeps the 140 it was made with.
        strip->setFrame({0, bottom, width, kHotAppsHeight});
        bottom = strip->frame().maxY();
    }

    if (!prettyAppView_) {
        prettyAppView_ = ui::make<ui::ImageView>(ui::Image::named(kPromotionImage));
        prettyAppView_->setUserInteractionEnabled(true);
        prettyAppView_->setAccessibilityLabel("精品推荐");
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(this, [weak = std::weak_ptr(selfAs(this))](ui::GestureRecognizer&) {
            if (auto tab = weak.lock()) {
                tab->prettyAppViewTap();
            }
        });
        prettyAppView_->addGestureRecognizer(tap);
        scrbk_->addSubview(prettyAppView_);
    }
    prettyAppView_->setFrame({0, bottom, width, kPromotionHeight});
    bottom = prettyAppView_->frame().maxY();

    // Nothing sets the notice text yet, so the strip stays collapsed.
    if (MainDataModel::sharedInstance().strInfo().empty()) {
        // The gap is left out together with the text, so an empty notice takes no room at all.
        // With a gap of 10 and a text, a promotion image ending at 650 puts the notice at 660 to
        // 690.
        viewLabInfo_->setFrame({0, bottom, width, 0});
    } else {
        viewLabInfo_->setFrame({0, bottom + noticeGap(), width, kNoticeHeight});
    }
    bottom = viewLabInfo_->frame().maxY();

    // Without a news list the strip is not made, and the page ends at the notice.
    if (MainDataModel::sharedInstance().infoListManager()) {
        if (!infoView_) {
            infoView_ = ui::make<InfoCollectionView>(ui::Rect{0, bottom, width, kNewsInitialHeight});
            infoView_->setDelegate(std::weak_ptr<InfoCollectionViewDelegate>(selfAs(this)));
            infoView_->setDataSource(std::weak_ptr<InfoCollectionViewDataSource>(selfAs(this)));
            scrbk_->addSubview(infoView_);
        }
        // Reloaded before its height is asked for, so that the frame follows the current articles;
        // kNewsInitialHeight only serves until then.
        infoView_->reloadData();
        infoView_->setFrame({0, bottom, width, infoView_->getInfoCollectionViewHeight()});
        bottom = infoView_->frame().maxY();
    }
    // The page scrolls to the lowest part it shows, whether or not the news have come.
    scrbk_->setContentSize({width, bottom + contentBottomMargin()});
}

// ---- Banners ----

void MainViewControllerBase::cycleScrollView_DidTapImageView(CycleScrollView&, int index) {
    // The index counts within arrAdsList; an index outside it or an empty entry makes the tap do
    // nothing.
    const auto& ads = MainDataModel::sharedInstance().arrAdsList();
    // The carousel may still show pictures of a list that a later reply has shortened.
    if (index < 0 || static_cast<std::size_t>(index) >= ads.size() || !ads[static_cast<std::size_t>(index)]) {
        return;
    }
    MainViewControllerRoutes::openAd(*this, ads[static_cast<std::size_t>(index)],
                                     std::weak_ptr<WebViewViewControllerDelegate>(selfAs(this)));
}

// ---- News ----

int MainViewControllerBase::infoCollectionView_numberOfItemsInSection(InfoCollectionView&, int section) {
    // Only section 0 has items, and it has none until a news list exists.
    const auto& news = MainDataModel::sharedInstance().infoListManager();
    return section == 0 && news ? static_cast<int>(news->infoItems.size()) : 0;
}

std::shared_ptr<const InfoCollectionManager> MainViewControllerBase::managerForInfoCollectionView_atSection(
    InfoCollectionView&, int) {
    return MainDataModel::sharedInstance().infoListManager();
}

void MainViewControllerBase::infoCollectionView_didSelectInfoItem_AtIndexPath(
    InfoCollectionView&, const ui::IndexPath& indexPath) {
    // Checked against the list as it is now, which may differ from the one the tapped cell was
    // drawn from.
    const auto& news = MainDataModel::sharedInstance().infoListManager();
    if (indexPath.section != 0 || !news || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= news->infoItems.size()) {
        return;
    }
    MainViewControllerRoutes::openNews(*this, news->infoItems[static_cast<std::size_t>(indexPath.row)]);
}

void MainViewControllerBase::infoCollectionView_didSelectSectionRightBtnAtSection(InfoCollectionView&,
                                                                                  int section) {
    if (section == 0) {
        ScreenRoutes::openNewsList(*this);
    }
}

// ---- Hot apps ----

void MainViewControllerBase::clickedMoreItemOfAppsView(HotAppsView&) {
    openAppCentreAppList(*this);
}

void MainViewControllerBase::appsView_SelectedItem(HotAppsView&, const std::shared_ptr<AppModel>& model) {
    openAppCentreApp(*this, model);
}

void MainViewControllerBase::prettyAppViewTap() {
    // The address is built at the tap, so it carries the user id and type of that moment.
    MainViewControllerRoutes::openWebPage(
        *this, MainViewControllerLinks::promotionPage(LoginUserUtil::userId(), LoginUserUtil::userType()));
}

// ---- Campaign events ----

void MainViewControllerBase::mainEventTraffic(const MainEventModel& event) {
    // The address and name are copied, because `event` is only a reference and the closure may run
    // after this call has returned.
    showWebTraffic([weak = std::weak_ptr(selfAs(this)), url = event.url, name = event.name] {
        if (auto tab = weak.lock()) {
            MainViewControllerRoutes::openSharedWebUrl(*tab, url, name);
        }
    });
}

void MainViewControllerBase::mainEventSignIn(const MainEventModel& event) {
    const auto& screen = ui::Screen::main();
    // Sits on the tab bar: on a screen 800 high it runs from 701 to 751, leaving 49 below. It is
    // added to view() and not to scrbk_, so it stays put while the page scrolls.
    view()->addSubview(makeSignInView(
        ui::Rect{0, screen.height() - kTabBarHeight - kSignInHeight, screen.width(), kSignInHeight},
        "您已累计签到" + event.sign_num + "天", event.sign_prompt,
        [weak = std::weak_ptr(selfAs(this)), url = event.url, name = event.name] {
            if (auto tab = weak.lock()) {
                MainViewControllerRoutes::openWebPage(*tab, url, true, name);
            }
        }));
}

void MainViewControllerBase::mainEventOverdue(const MainEventModel& event) {
    // Informs only: there is no second button, and alertView_clickButtonWithIndex does nothing
    // with the answer.
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        kOverdueTitle, mainBaseOverdueText(event.name), kOverdueButton, std::nullopt);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->setIsCenter(false);
    alert->show();
}

}  // namespace lumesca
