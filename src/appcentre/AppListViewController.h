#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "appcentre/AppCentreScreenEntry.h"
#include "appcentre/AppModel.h"
#include "foundation/LatestRequest.h"
#include "foundation/PagedList.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Label;
}

namespace lumesca {

class AppSiftViewController;

// The paged list of every app ("全部应用", ten a page, filtered by the screen behind "筛选"), or, in
// my-apps mode, the list of the user's own apps handed in, which pages and pull-downs never ask the server
// for. Any order or unsubscription reloads it from the first page; in my-apps mode the user's apps are asked
// for again, as the tab does. Main thread only.
class AppListViewController : public SpeRefreshAndLoadViewController,
                              public AppCentreScreenEntry,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "全部应用";
    static constexpr const char* kMyAppsTitle = "我的应用";
    static constexpr const char* kFilterTitle = "筛选";
    static constexpr const char* kEmptyText = "暂未查找到您需要的应用";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr int kTipSeconds = 1;
    // The apps a page holds, as the request asks for them.
    static constexpr std::size_t kPageSize = 10;

    AppListViewController();
    ~AppListViewController() override;
    void init() override;
    void viewDidLoad() override;

    void initWithFromMyApps_Data(bool fromMyApps, const nlohmann::ordered_json& data) override;

    void requestData(bool refresh) override;
    // Reloads from the first page with the waiting view.
    void requestNotification();
    // An app was ordered or unsubscribed: reloads with what the server now holds.
    void ownAppsChanged();
    void settingBtnClicked() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const AppModel::List& dataList() const { return apps_.rows(); }
    const std::shared_ptr<AppSiftViewController>& siftVC() const { return siftVC_; }
    const std::shared_ptr<ui::Label>& emptyLabel() const { return emptyLabel_; }
    const std::shared_ptr<ui::Button>& filterButton() const { return m_rightBtn; }

  private:
    using AppPages = PagedList<std::shared_ptr<AppModel>>;

    // The filter chosen now: the key of the list shown.
    std::string filterKey();
    void showPage(const nlohmann::json& reply, const AppPages::Page& page);
    void showEmptyState();
    void showTip(const std::string& text);
    AppSiftViewController& sift();

    bool isFromMyApps_ = false;
    nlohmann::json dataDic_;
    // Every app, a filter's pages, or the user's own apps handed in (one page that never asks the server).
    AppPages apps_{kPageSize, [](const std::shared_ptr<AppModel>& app) {
                       return app && app->appId ? std::to_string(*app->appId) : std::string();
                   }};
    // The user's own apps asked again after an order.
    LatestRequest myApps_;
    std::shared_ptr<AppSiftViewController> siftVC_;
    std::shared_ptr<ui::Label> emptyLabel_;
};

}  // namespace lumesca
