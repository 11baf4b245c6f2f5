#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "appcentre/HotAppsDatasource.h"
#include "appcentre/HotAppsDelegate.h"
#include "campaigns/MainEventDelegate.h"
#include "screens/BaseViewController.h"
#include "screens/InfoCollectionView.h"
#include "screens/WebViewViewControllerDelegate.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/CycleScrollView.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
class View;
}  // namespace ui

namespace lumesca {

// What the teacher's and the parent's home tabs share: one vertical page holding the banner carousel at
// the top, the tab's own grid area below it (see buildGridArea), then the hot apps of the app centre, the
// promotion image, the notice strip (collapsed while MainDataModel has no notice text) and the news strip.
// It fetches the banners, the hot apps and the two featured articles once, when the view loads, opens
// what their taps lead to, and shows the operator's campaign events as the event manager's delegate.
class MainViewControllerBase : public BaseViewController,
                               public CycleScrollViewDelegate,
                               public InfoCollectionViewDataSource,
                               public InfoCollectionViewDelegate,
                               public HotAppsDatasource,
                               public HotAppsDelegate,
                               public MainEventDelegate,
                               public CommonAlertViewDelegate,
                               public WebViewViewControllerDelegate {
  public:
    static constexpr double kHeaderHeight = 100;
    static constexpr double kHotAppsHeight = 140;
    static constexpr double kHotAppsGap = 10;
    static constexpr double kPromotionHeight = 100;
    static constexpr double kNoticeHeight = 30;
    static constexpr double kNewsInitialHeight = 100;
    static constexpr double kSignInHeight = 50;
    static constexpr double kTabBarHeight = 49;
    static constexpr double kBannerDuration = 2.0;
    static constexpr int kTipSeconds = 1;
    static constexpr const char* kPromotionImage = "prettyAppImg.png";
    static constexpr const char* kHotAppsTitle = "大家都在用";
    static constexpr const char* kHotAppsType = "1";
    static constexpr const char* kHotAppsFailureLog = "热门应用读取失败:";
    static constexpr const char* kOverdueTitle = "温馨提示";
    static constexpr const char* kOverdueButton = "我知道了";

    // Makes the tab the event manager's delegate.
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The side menu opens only from screens the menu opened: the tab root ignores this.
    void backBtnClicked() override;
    // Lays out everything below the grid area and brings the navigation bar forward.
    void ResizeControllers();

    // The carousel's height for a screen width: the banner's 360:159 shape plus the navigation bar.
    static double carouselHeight(double screenWidth);

    const std::shared_ptr<ui::ScrollView>& scrbk() const { return scrbk_; }
    const std::shared_ptr<CycleScrollView>& scrPageView() const { return scrPageView_; }
    const std::shared_ptr<HotAppsView>& hotAppsView() const { return hotAppsView_; }
    const std::shared_ptr<ui::ImageView>& prettyAppView() const { return prettyAppView_; }
    const std::shared_ptr<ui::Button>& viewLabInfo() const { return viewLabInfo_; }
    const std::shared_ptr<InfoCollectionView>& infoView() const { return infoView_; }
    // The hot apps' reply "data".
    const nlohmann::json& arrApps() const { return arrApps_; }

    // ---- Banners ----
    void cycleScrollView_DidTapImageView(CycleScrollView& view, int index) override;
    void cycleScrollview_ValueChanged(CycleScrollView&, int) override {}

    // ---- News ----
    int infoCollectionView_numberOfItemsInSection(InfoCollectionView& view, int section) override;
    std::shared_ptr<const InfoCollectionManager> managerForInfoCollectionView_atSection(
        InfoCollectionView& view, int section) override;
    void infoCollectionView_didSelectInfoItem_AtIndexPath(InfoCollectionView& view,
                                                          const ui::IndexPath& indexPath) override;
    void infoCollectionView_didSelectSectionRightBtnAtSection(InfoCollectionView& view, int section) override;

    // ---- Hot apps ----
    nlohmann::json dataSourceOfAppsView(HotAppsView&) override { return arrApps_; }
    std::string titleOfAppsView(HotAppsView&) override { return kHotAppsTitle; }
    void clickedMoreItemOfAppsView(HotAppsView& view) override;
    void appsView_SelectedItem(HotAppsView& view, const std::shared_ptr<AppModel>& model) override;

    // ---- Campaign events ----
    void mainEventTraffic(const MainEventModel& event) override;
    void mainEventSignIn(const MainEventModel& event) override;
    void mainEventOverdue(const MainEventModel& event) override;

    void alertView_clickButtonWithIndex(CommonAlertView&, int) override {}

    // The promotion image's tap.
    void prettyAppViewTap();
    // The notice strip's tap; nothing unless a tab gives it a meaning.
    virtual void infoTouched() {}

  protected:
    // Builds what stands between the carousel and the hot apps, inside `page`, from `top` down.
    virtual void buildGridArea(ui::View& page, double top) = 0;
    // Where the hot apps start above: the bottom of the grid area.
    virtual double gridAreaBottom() const = 0;
    // How much shorter than the screen the page is.
    virtual double pageHeightMargin() const = 0;
    // Whether a refused or failed banner request shows its message.
    virtual bool tellsBannerFailures() const = 0;
    // Whether each layout pass starts by scrolling the page back to the top.
    virtual bool scrollsToTopOnLayout() const = 0;
    // Whether the news are asked for before the hot apps (the banners always come first).
    virtual bool asksNewsBeforeHotApps() const = 0;
    // The room the page leaves below its lowest part.
    virtual double contentBottomMargin() const = 0;
    // How far below the promotion image the notice strip stands while it has a text.
    virtual double noticeGap() const = 0;

    void showTip(const std::string& text);

  private:
    void buildPage();
    void requestRollAds();
    void GetHotApps();
    void requestNews();
    void layoutBelowGridArea();

    nlohmann::json arrApps_ = nlohmann::json::array();
    bool hotAppsFailed_ = false;
    std::shared_ptr<ui::ScrollView> scrbk_;
    std::shared_ptr<CycleScrollView> scrPageView_;
    std::shared_ptr<HotAppsView> hotAppsView_;
    std::shared_ptr<ui::ImageView> prettyAppView_;
    std::shared_ptr<ui::Button> viewLabInfo_;
    std::shared_ptr<InfoCollectionView> infoView_;
};

}  // namespace lumesca
