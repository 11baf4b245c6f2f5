#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city/CityPagedListViewController.h"
#include "city/LocalNewsModel.h"

namespace lumesca {

// All local news of the user's city ("本地资讯"), ten a page; a row opens the article's detail page.
class LocalNewsListViewController : public CityPagedListViewController {
  public:
    static constexpr const char* kTitle = "本地资讯";
    static constexpr const char* kEndTip = "没有更多资讯了";

    LocalNewsListViewController();
    void viewDidLoad() override;

    static std::string changeString(std::string_view text);

    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // A good reply to `page`: its "data" records appended through the list (a first page's replace the rows).
    bool parsetopicGroup(const nlohmann::json& reply, const RecordPages::Page& page);

    const std::vector<LocalNewsModel>& rows() const { return rows_; }
    // How many records the last good page held; 10 until one lands, and again after a pull-down.
    std::int64_t page_conut() const { return lastPageCount(); }

  protected:
    void sendPage(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    bool parsePage(const nlohmann::json& reply, const RecordPages::Page& page) override {
        return parsetopicGroup(reply, page);
    }
    void appendRow(const nlohmann::json& record) override;
    CityChannel::DetailKind detailKind() const override { return CityChannel::DetailKind::News; }
    double rowHeight() const override;
    void clearRows() override { rows_.clear(); }
    std::string endTip() const override { return kEndTip; }

  private:
    std::vector<LocalNewsModel> rows_;
};

}  // namespace lumesca
