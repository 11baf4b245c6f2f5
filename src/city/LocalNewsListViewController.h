#pragma once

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

    const std::vector<LocalNewsModel>& rows() const { return rows_; }

  protected:
    void sendPage(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    void appendRow(const nlohmann::json& record) override;
    CityChannel::DetailKind detailKind() const override { return CityChannel::DetailKind::News; }
    double rowHeight() const override;
    void clearRows() override { rows_.clear(); }
    std::string endTip() const override { return kEndTip; }

  private:
    std::vector<LocalNewsModel> rows_;
};

}  // namespace lumesca
