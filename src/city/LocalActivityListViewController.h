#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city/CityPagedListViewController.h"
#include "city/LocalOldActModel.h"
#include "city/RunningActivityCard.h"
#include "foundation/LatestRequest.h"

namespace lumesca {

// The local activities ("本地活动"): the running ones (up to 50) as cards in the table's header, rebuilt
// with every page request, and the past ones below, ten a page. Cards and rows open the activity's detail
// page. Main thread only.
class LocalActivityListViewController : public CityPagedListViewController,
                                        public RunningActivityCardDelegate {
  public:
    static constexpr const char* kTitle = "本地活动";
    static constexpr const char* kEndTip = "没有更多活动了";
    static constexpr const char* kRunningPageSize = "50";

    LocalActivityListViewController();
    void viewDidLoad() override;

    void requestData(bool refresh) override;
    // Asks for the running activities and rebuilds the header with a good reply.
    void requestDetail();
    void CreatHeaderViewWithDic(const nlohmann::json& reply);
    void checkBtnClickedWithIndex(std::int64_t index) override;
    void refreshPreView() override { bNeedRefresh = true; }

    static std::string changeString(std::string_view text);

    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;

    // A good reply to `page`: its "data" records appended through the list (a first page's replace the rows).
    bool parseOldActivityGroup(const nlohmann::json& reply, const RecordPages::Page& page);

    const std::vector<LocalOldActModel>& rows() const { return rows_; }
    // How many past activities the last good page held; 10 until one lands, and again after a pull-down.
    std::int64_t page_count() const { return lastPageCount(); }
    const nlohmann::json& runningActArray() const { return runningActArray_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }

  protected:
    void sendPage(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    bool parsePage(const nlohmann::json& reply, const RecordPages::Page& page) override {
        return parseOldActivityGroup(reply, page);
    }
    void appendRow(const nlohmann::json& record) override;
    CityChannel::DetailKind detailKind() const override { return CityChannel::DetailKind::Activity; }
    double rowHeight() const override;
    void clearRows() override { rows_.clear(); }
    std::string endTip() const override { return kEndTip; }

  private:
    std::vector<LocalOldActModel> rows_;
    nlohmann::json runningActArray_ = nlohmann::json::array();
    // Every pull-down and pull-up renews the running activities: only the latest answer fills the header.
    LatestRequest runningRequest_;
    std::shared_ptr<ui::View> headerView_;
};

}  // namespace lumesca
