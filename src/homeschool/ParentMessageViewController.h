#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

class SpeCommonTableView;

// A parent message list with five built-in sample messages and no server behind it: a row opens the
// parent vote screen, a swipe deletes the sample until the screen is made again. The search bar above the
// rows answers nothing.
class ParentMessageViewController : public SpeRefreshAndLoadViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::SearchBarDelegate {
  public:
    static constexpr const char* kCellIdentifier = "messageCell";
    static constexpr const char* kDeleteButtonTitle = "删除";

    ParentMessageViewController();
    ~ParentMessageViewController() override;

    void viewDidLoad() override;

    // The samples, made on first use.
    std::vector<nlohmann::json>& messageArr();

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButton(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) override;
    bool implementsCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::TableView> parentMessage;
    std::shared_ptr<ui::SearchBar> searchBar;

  private:
    std::optional<std::vector<nlohmann::json>> messageArr_;
};

}  // namespace lumesca
