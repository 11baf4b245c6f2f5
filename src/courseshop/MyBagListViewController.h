#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "courseshop/GatelegSectionTableView.h"
#include "courseshop/MyBagRecords.h"
#include "courseshop/MybagCellBase.h"
#include "screens/BaseViewController.h"

namespace lumesca {

// The frame of the three my-bag lists: the user's resources grouped by subject, one folding section per
// group, under the screen's own bar. Subclasses say how an item's row looks, how high it is and what a tap
// on it does. Main thread only.
class MyBagListViewController : public BaseViewController,
                                public GatelegSectionTableViewDataSource,
                                public GatelegSectionTableViewDelegate,
                                public MybagCellBaseDelegate {
  public:
    static constexpr double kBottomBarHeight = 50;

    void viewDidLoad() override;

    const std::vector<SubjectModel::Ptr>& arrData() const { return arrData_; }
    const std::shared_ptr<GatelegSectionTableView>& tableView() const { return tableView_; }

    int numberOfSectionsInTableView(GatelegSectionTableView&) override;
    int tableView_numberOfRowsInSection(GatelegSectionTableView&, int section) override;
    std::string tableView_titleForHeaderInSection(GatelegSectionTableView&, int section) override;
    double tableView_heightForHeaderInSection(GatelegSectionTableView&, int) override;
    void SelectBtnOfCell(const ui::IndexPath&) override {}

  protected:
    // Rebuilds the groups from a good reply of the list's kind and shows them; the table keeps its
    // folding by section index.
    void showReply(const nlohmann::json& reply, int kind, double bottomInset = 0);
    void openResourcePage(const nlohmann::json& resId, const std::string& title);
    const SubjectModel& groupAt(int section) const { return *arrData_.at(static_cast<std::size_t>(section)); }
    // Takes the cart items of those ids out of the groups shown (a group left empty goes) and redraws.
    void removeCartItems(const std::vector<std::string>& ids);

  private:
    std::vector<SubjectModel::Ptr> arrData_;
    std::shared_ptr<GatelegSectionTableView> tableView_;
};

}  // namespace lumesca
