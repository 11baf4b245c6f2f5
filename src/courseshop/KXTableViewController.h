#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "courseshop/KXDataModel.h"
#include "courseshop/KXTableViewCell.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/TextField.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Label;
}

namespace lumesca {

// The course video list in one of four styles: the recently watched videos from the history (0), more
// resources (1), the knowledge-point search (2) and the free-trial videos (3). A row opens its course page;
// a free-trial row also plays its video at once. A page counts as loaded only once its reply is in, so a
// failed load-more asks for the same page again, and the refresh indicators end whatever the outcome. A
// reply to a search or pull-down that a later one has replaced changes nothing. Main thread only.
class KXTableViewController : public SpeRefreshAndLoadViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::TextFieldDelegate,
                              public KXCellDelegate {
  public:
    enum Style { kHistoryStyle = 0, kMoreStyle = 1, kSearchStyle = 2, kFreeTrialStyle = 3 };
    static constexpr int kHistoryLimit = 20;
    static constexpr int kPageSize = 10;
    static constexpr const char* kHistoryTitle = "最近观看";
    static constexpr const char* kMoreTitle = "更多资源";
    static constexpr const char* kFreeTrialTitle = "免费试看";
    static constexpr const char* kSearchPlaceholder = "搜索知识点";
    static constexpr const char* kSearchButtonTitle = "搜索";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr int kTipSeconds = 1;

    // The free-trial list with its own bar titled "免费试看" (what a plain creation by class name gives).
    KXTableViewController();
    explicit KXTableViewController(int tableStyle);
    ~KXTableViewController() override;
    static std::shared_ptr<KXTableViewController> initWithTableStyle(int tableStyle);
    void init() override;

    void requestData(bool isHeader) override;
    // Re-reads the history (style 0) and keeps its newest rows.
    void requestDataList();
    // Searches the field's text from the first page.
    void searchClicked();
    void settingBtnClicked() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void freeWatchWithVideoPath(const KXDataModel::Ptr& model) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    int tableStyle() const { return tableStyle_; }
    std::int64_t page() const { return page_; }
    const std::vector<KXDataModel::Ptr>& dataList() const { return dataList_; }
    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    const std::shared_ptr<ui::Label>& headLabel() const { return headLabel_; }

  private:
    void buildSearchField();
    void showSearchPage(const nlohmann::json& reply, bool isHeader, std::int64_t requested,
                        const LatestRequest::Ticket& ticket);
    void showFreeTrialPage(const nlohmann::json& reply, bool isHeader, std::int64_t requested,
                           const LatestRequest::Ticket& ticket);
    void requestFailed(const LatestRequest::Ticket& ticket);
    void showTip(const std::string& text);

    int tableStyle_;
    bool plainCreation_;
    std::vector<KXDataModel::Ptr> dataList_;
    std::int64_t page_ = 0;
    std::string searchText_;
    // Searches, pull-downs and pull-ups: a late page of an earlier one is not shown under the current.
    LatestRequest pages_;
    std::shared_ptr<ui::TextField> searchField_;
    std::shared_ptr<ui::Label> headLabel_;
};

}  // namespace lumesca
