#pragma once

#include "courseshop/MyBagListViewController.h"

namespace lumesca {

// The resources the user has bought, by subject; a row opens its page on the school's site. Fetched once
// per screen; a failed fetch leaves the list empty without a tip.
class KXMyBoughtVC : public MyBagListViewController {
  public:
    static constexpr const char* kTitle = "已购买的资源";
    static constexpr double kRowHeight = 110;

    void viewDidLoad() override;

    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        GatelegSectionTableView& table, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath&) override;
    void tableView_didSelectRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath& indexPath) override;
};

}  // namespace lumesca
