#pragma once

#include <algorithm>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "circles/CirclePageList.h"
#include "circles/TopCircleModel.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

// The entry of the topic circles ("话题圈"): the circles the server offers, ten a page, each with its icon,
// title, description and counts. A tap opens the circle's post list. Made by class name from the chat
// list and the home grids. Main thread only.
class TopicCircleMainViewController : public SpeRefreshAndLoadViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "话题圈";
    static constexpr const char* kPageSize = "10";
    static constexpr const char* kRequestFailed = "请求失败";

    TopicCircleMainViewController();
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void requestData(bool isRefresh) override;
    // Reloads page 1 at the next appearance.
    void refreshPreView() override { bNeedRefresh = true; }

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    using Circles = CirclePageList<TopCircleModel>;
    // The circles of a good reply's "data" to `page`, landed through the list: a first page's replace the
    // circles shown, a next page's follow them, only those not shown yet; false when the page is no longer
    // current.
    bool parsetopicGroup(const nlohmann::json& data, const Circles::Page& page);

    const std::vector<TopCircleModel>& circles() const { return circles_.rows(); }
    // The last page that landed, from 1 (1 until the first lands). It moves only when a page lands, so a
    // page that failed or was refused is asked again by the next pull-up.
    int nPage() const { return std::max(circles_.nextPageNumber() - 1, 1); }
    bool bNeedRefresh = false;

  private:
    Circles circles_;
};

}  // namespace lumesca
