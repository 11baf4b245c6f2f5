#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/ViewController.h"

namespace ui {
class TableView;
}

namespace lumesca {

// Told which subject row of the expandable menu was chosen.
class POPDDelegate {
  public:
    virtual ~POPDDelegate() = default;
    virtual void didSelectRowAtIndexPath(const ui::IndexPath& indexPath) = 0;
};

// An expandable two-level menu: each section is a grade group ("grade_name") whose subjects ("subjects",
// each with a "name") show while the section is open. Choosing a subject closes its section and reports
// the row to the delegate. No screen presents it yet. Main thread only.
class POPDViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    explicit POPDViewController(nlohmann::json menuSections);
    void viewDidLoad() override;

    void setDelegate(std::weak_ptr<POPDDelegate> delegate) { delegate_ = std::move(delegate); }
    // Each section as its group name followed by its subjects, every section closed.
    void setMenuSections(const nlohmann::json& menuSections);

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    bool isOpen(int section) const;

  private:
    nlohmann::json menuSections_;
    // Per section: the group name, then the subject objects.
    std::vector<std::vector<nlohmann::json>> sections_;
    std::vector<bool> open_;
    std::weak_ptr<POPDDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace lumesca
