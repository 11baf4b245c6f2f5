#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "circles/CirclePageList.h"
#include "circles/CircleSecondModel.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Label;
}

namespace lumesca {

class CircleSearchField;

// Searches the posts of one circle for a keyword, ten a page; the results open the post detail. The
// keyword searched and its results stay across appearances, so a later load-more or the post detail's
// reload keeps to the same search. The label the circle page had selected is kept but never sent. Main
// thread only.
class CircleSearchViewController : public SpeRefreshAndLoadViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
  public:
    static constexpr const char* kSearchTitle = "搜索";
    static constexpr const char* kNoResult = "未搜索到相关结果";
    static constexpr const char* kSearchFailed = "搜索失败";
    static constexpr const char* kPageSize = "10";

    CircleSearchViewController();
    void init() override;
    void viewDidLoad() override;

    // The "搜索" button: a new search for the field's text.
    void myButtonClicked();
    void requestData(bool isRefresh) override;
    using Results = CirclePageList<std::shared_ptr<CircleSecondModel>>;
    // The posts of a good reply's "data" to `page`, landed through the list: a first page's replace the
    // results shown, a next page's follow them, only those not shown yet; a search left with no result says
    // so. False when the page is no longer current.
    bool parsetopicGroup(const nlohmann::json& data, const Results::Page& page);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string topicID;
    std::string topicTip;

    const std::string& searchText() const { return results_.key(); }
    const std::vector<std::shared_ptr<CircleSecondModel>>& results() const { return results_.rows(); }
    // The last page that landed, from 1; 0 before the first. It moves only when a page lands, so a page that
    // failed or was refused is asked again by the next pull-up.
    int nPage() const { return results_.nextPageNumber() - 1; }
    const std::shared_ptr<CircleSearchField>& searchField() const { return searchField_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

  private:
    Results results_;
    std::shared_ptr<CircleSearchField> searchField_;
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca
