#pragma once

#include "homework/HomeworkModeViewController.h"

namespace lumesca {

// The template list with swipe-to-delete. A committed delete sends the row's id; the server's answer is
// shown, and on success the row with that id is removed (if it is still listed: the rows may have been
// reloaded while the deletion was on its way). The deletion taken is announced by the templates' owner, as
// every deletion is, so the choosers follow it too.
class ManageModeViewController : public HomeworkModeViewController {
  public:
    static constexpr const char* kTitle = "模版管理";
    static constexpr const char* kDeleteButtonTitle = "删除";

    void viewDidLoad() override;

    bool canEditRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButton(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) override;
    bool implementsCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

  private:
    void removeTemplate(const std::string& templateId);
};

}  // namespace lumesca
