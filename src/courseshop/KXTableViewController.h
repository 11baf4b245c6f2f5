#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "courseshop/KXDataModel.h"
#include "courseshop/KXTableViewCell.h"
#include "foundation/PagedList.h"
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
    // The history's rows, or the videos of the search (or list) shown.
    const std::vector<KXDataModel::Ptr>& dataList() const {
        return tableStyle_ == kHistoryStyle ? history_ : videos_.rows();
    }
    // Whether the first page of the search shown is on its way: the search shows nothing for it meanwhile.
    bool searchFirstPageOut() const { return videos_.firstPageOut(); }
    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    const std::shared_ptr<ui::Label>& headLabel() const { return headLabel_; }

  private:
    void buildSearchField();
    using VideoPages = PagedList<KXDataModel::Ptr>;

    void showSearchPage(const nlohmann::json& reply, const VideoPages::Page& page);
    void showFreeTrialPage(const nlohmann::json& reply, const VideoPages::Page& page);
    void requestFailed();
    void showTip(const std::string& text);

    int tableStyle_;
    bool plainCreation_;
    std::vector<KXDataModel::Ptr> history_;
    std::string searchText_;
    // The videos of the search shown (its text is the key), their ids and where the next page starts.
    VideoPages videos_{kPageSize, [](const KXDataModel::Ptr& video) {
                           return video && video->resId ? std::to_string(*video->resId) : std::string();
                       }};
    std::shared_ptr<ui::TextField> searchField_;
    std::shared_ptr<ui::Label> headLabel_;
};

}  // namespace lumesca
