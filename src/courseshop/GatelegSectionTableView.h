#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewProtocols.h"

namespace ui {
class Button;
class GestureRecognizer;
}  // namespace ui

namespace lumesca {

class GatelegSectionTableView;

class GatelegSectionTableViewDataSource {
  public:
    virtual ~GatelegSectionTableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(GatelegSectionTableView& table) = 0;
    virtual int tableView_numberOfRowsInSection(GatelegSectionTableView& table, int section) = 0;
    virtual std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        GatelegSectionTableView& table, const ui::IndexPath& indexPath) = 0;
    virtual std::string tableView_titleForHeaderInSection(GatelegSectionTableView& table, int section) = 0;
};

class GatelegSectionTableViewDelegate {
  public:
    virtual ~GatelegSectionTableViewDelegate() = default;
    virtual double tableView_heightForHeaderInSection(GatelegSectionTableView& table, int section) = 0;
    virtual double tableView_heightForRowAtIndexPath(GatelegSectionTableView& table,
                                                     const ui::IndexPath& indexPath) = 0;
    virtual void tableView_didSelectRowAtIndexPath(GatelegSectionTableView& table,
                                                   const ui::IndexPath& indexPath) = 0;
};

// A grouped table whose section headers fold and unfold their sections. The folding flags follow the
// section index, not the group shown there: a reload keeps the flag of every index that still exists, drops
// the others, and opens new sections unfolded. The table is its own data source and delegate and passes the
// questions on to two objects it does not retain.
class GatelegSectionTableView : public ui::TableView,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
  public:
    static constexpr double kHeaderHeight = 30;
    static constexpr const char* kHeaderColor = "#D8E9E1";
    static constexpr const char* kUnfoldedArrow = "list_dropArrow";
    static constexpr const char* kFoldedArrow = "list_drop";

    explicit GatelegSectionTableView(ui::Rect frame);
    static std::shared_ptr<GatelegSectionTableView> initWithFrame_style(ui::Rect frame);
    void init() override;

    std::weak_ptr<GatelegSectionTableViewDataSource> mDataSource;
    std::weak_ptr<GatelegSectionTableViewDelegate> mDelegate;

    bool GetSectionStatus(int section) const;
    void ChangeSectionStatus(int section);
    void btnClicked(ui::Button& button);
    void sectionTaped(ui::GestureRecognizer& recognizer);

    // The table's own questions stay reachable beside the data-source answers of the same names.
    using ui::TableView::cellForRow;
    using ui::TableView::numberOfRows;
    using ui::TableView::numberOfSections;

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

  private:
    std::vector<bool> arrSectionOff_;
};

}  // namespace lumesca
