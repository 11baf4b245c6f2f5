#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "appcentre/ApplicationHeaderDelegate.h"
#include "appcentre/HotAppsDatasource.h"
#include "appcentre/HotAppsDelegate.h"
#include "foundation/LatestRequest.h"
#include "screens/BaseViewController.h"
#include "screens/WebViewViewControllerDelegate.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace sdk {
class RefreshHeaderView;
}
namespace ui {
class ScrollView;
}

namespace lumesca {

class AppModel;
class ApplicationHeaderView;
class HotAppsView;
class MainDataModel;

// The fourth tab: the app centre's advertisements, the user's apps ("我的应用", at most 8, "更多>" when
// there are more) and recommended apps ("猜你喜欢"), on one page with pull-down refresh. A reload asks for
// the three sections one after another, each after the previous whatever its outcome, and every order or
// unsubscription anywhere reloads it. Main thread only.
class ApplicationViewController : public BaseViewController,
                                  public ApplicationHeaderDelegate,
                                  public HotAppsDelegate,
                                  public HotAppsDatasource,
                                  public WebViewViewControllerDelegate,
                                  public CommonAlertViewDelegate {
  public:
    static constexpr int kMyAppsTag = 301;
    static constexpr int kHotAppsTag = 302;
    static constexpr std::size_t kMyAppsShown = 8;
    static constexpr double kTabBarHeight = 49;
    static constexpr double kSectionGap = 10;
    static constexpr double kHeaderRatio = 0.44;
    static constexpr double kGridHeight = 140;
    static constexpr double kTallGridHeight = 230;
    static constexpr int kTipSeconds = 1;
    static constexpr const char* kTeacherTitle = "教学";
    static constexpr const char* kParentTitle = "学习";
    static constexpr const char* kMyAppsTitle = "我的应用";
    static constexpr const char* kHotAppsTitle = "猜你喜欢";
    static constexpr const char* kTeacherAdsType = "3";
    static constexpr const char* kParentAdsType = "6";
    static constexpr const char* kMyAppsType = "2";
    static constexpr const char* kHotAppsType = "3";
    static constexpr const char* kNetworkFailure = "网络异常";

    ApplicationViewController();
    ~ApplicationViewController() override;
    void init() override;
    void viewDidLoad() override;
    // Asks the side menu to show.
    void backBtnClicked() override;

    void requestData();
    void updateUserImageMethod();
    // The app's page inside the client: no signed user fields, `param` as its body.
    void openH5AppWithURL_MonitorParam_Model(const std::string& url, const std::optional<std::string>& param,
                                            const std::shared_ptr<AppModel>& model);
    // Asks the server for an app's address and opens it (no control reaches this).
    void requestURLWithAppID_Source_id_WithModel(const std::string& appId, const std::string& sourceId,
                                                 const std::shared_ptr<AppModel>& model);
    void checkURLWithURL_WithModel(const std::string& url, const std::shared_ptr<AppModel>& model);

    // ---- Header, grids, pages ----
    void applicationHeaderAdvertisementSelected(int index) override;
    nlohmann::json dataSourceOfAppsView(HotAppsView& view) override;
    std::string titleOfAppsView(HotAppsView& view) override;
    void clickedMoreItemOfAppsView(HotAppsView& view) override;
    void appsView_SelectedItem(HotAppsView& view, const std::shared_ptr<AppModel>& app) override;

    const std::shared_ptr<ui::ScrollView>& srcAppBck() const { return srcAppBck_; }
    const std::shared_ptr<ApplicationHeaderView>& appHeaderView() const { return appHeaderView_; }
    const std::shared_ptr<HotAppsView>& myAppsView() const { return myAppsView_; }
    const std::shared_ptr<HotAppsView>& hotAppsView() const { return hotAppsView_; }
    const std::shared_ptr<sdk::RefreshHeaderView>& refreshHeader() const { return refreshHeader_; }
    const MainDataModel& rollAdsModel();
    bool needMore() const { return needMore_; }

  private:
    // The three steps of one reload; each does nothing once a later reload has been asked.
    void requestAds(const LatestRequest::Ticket& reload);
    void requestMyApps(const LatestRequest::Ticket& reload);
    void requestHotApps(const LatestRequest::Ticket& reload);
    void showMyApps(const nlohmann::json& apps);
    void showHotApps(const nlohmann::json& apps);
    void endReload();
    void placeHotApps();
    void showTip(const std::string& text);
    void pushAppList(bool fromMyApps, const nlohmann::ordered_json& data);

    std::unique_ptr<MainDataModel> rollAdsModel_;
    std::shared_ptr<ApplicationHeaderView> appHeaderView_;
    std::shared_ptr<sdk::RefreshHeaderView> refreshHeader_;
    std::shared_ptr<AppModel> appModel_;
    std::shared_ptr<HotAppsView> myAppsView_;
    std::shared_ptr<HotAppsView> hotAppsView_;
    nlohmann::json myAppsData_ = nlohmann::json::array();
    nlohmann::json hotAppsData_ = nlohmann::json::array();
    std::shared_ptr<ui::ScrollView> srcAppBck_;
    bool needMore_ = false;
    bool isFromMyApp_ = false;
    // Orders, unsubscriptions and pull-downs each reload the page: only the last reload says what is the
    // user's own.
    LatestRequest reload_;
};

}  // namespace lumesca
