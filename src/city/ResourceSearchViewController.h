#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city/CityPagedListViewController.h"
#include "city/ResourceCell.h"
#include "city/ResourceModel.h"

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

namespace lumesca {

// The keyword search of the city resources: a field and "搜索" in the bar, the results ten a page below.
// The keyword sent is the one of the last "搜索", kept across returns from the pages it opens, so a later
// load-more asks for the same search. Main thread only.
class ResourceSearchViewController : public CityPagedListViewController, public ResourceCellDelegate {
  public:
    static constexpr const char* kSearchTitle = "搜索";
    static constexpr const char* kPlaceholder = "请输入您要搜索的关键字";
    static constexpr const char* kEndTip = "没有更多资源了";
    static constexpr const char* kFailureTip = "搜索失败";
    static constexpr const char* kNothingFound = "未搜索到相关结果";
    static constexpr double kRowHeight = 90;

    ResourceSearchViewController();
    void viewDidLoad() override;

    void myButtonClicked();
    static std::string changeString(std::string_view text);

    void btnClickedWithTag_WithIndexPath(int tag, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::string& searchText() const { return searchText_; }
    // The "data" array of a good reply to `page`, appended through the list (a first page's replace the
    // rows); a search left with no row says so.
    bool parsetopicGroup(const nlohmann::json& data, const RecordPages::Page& page);

    const std::vector<ResourceModel>& rows() const { return rows_; }
    // How many resources the last good page held; 10 until one lands, and again with every search.
    std::int64_t page_count() const { return lastPageCount(); }
    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

  protected:
    void sendPage(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    bool parsePage(const nlohmann::json& reply, const RecordPages::Page& page) override {
        return parsetopicGroup(recordsOf(reply), page);
    }
    void appendRow(const nlohmann::json& record) override;
    CityChannel::DetailKind detailKind() const override { return CityChannel::DetailKind::Resource; }
    double rowHeight() const override;
    void clearRows() override { rows_.clear(); }
    std::string endTip() const override { return kEndTip; }
    std::string failureTip() const override { return kFailureTip; }

  private:
    std::string searchText_;
    std::vector<ResourceModel> rows_;
    std::shared_ptr<ui::TextField> searchField_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca
