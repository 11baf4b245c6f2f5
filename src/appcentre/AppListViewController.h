#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "appcentre/AppCentreScreenEntry.h"
#include "appcentre/AppModel.h"
#include "foundation/LatestRequest.h"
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

    // The number of the last page shown, counted from 1.
    std::int64_t page() const { return page_; }
    const AppModel::List& dataList() const { return dataList_; }
    const std::shared_ptr<AppSiftViewController>& siftVC() const { return siftVC_; }
    const std::shared_ptr<ui::Label>& emptyLabel() const { return emptyLabel_; }
    const std::shared_ptr<ui::Button>& filterButton() const { return m_rightBtn; }

  private:
    // What a page request was asked for: the list it belongs to (each filter, notification or pull-down
    // starts another) and the page.
    struct PageRequest {
        LatestRequest::Ticket ticket;
        bool refresh = false;
        std::int64_t page = 0;
    };

    // Whether a reply still belongs to the list shown: a page of an earlier list, or a load-more page that is
    // no longer the next one, is dropped.
    bool isCurrent(const PageRequest& request) const;
    void showPage(const nlohmann::json& reply, const PageRequest& request);
    void showEmptyState();
    void showTip(const std::string& text);
    AppSiftViewController& sift();

    bool isFromMyApps_ = false;
    nlohmann::json dataDic_;
    AppModel::List dataList_;
    std::int64_t page_ = 0;
    LatestRequest pages_;
    std::shared_ptr<AppSiftViewController> siftVC_;
    std::shared_ptr<ui::Label> emptyLabel_;
};

}  // namespace lumesca
