#pragma once

#include <memory>
#include <optional>
#include <string>

#include "homeschool/HomeSchoolMessageListViewController.h"
#include "platform/ui/SearchBar.h"

namespace lumesca {

// A parent's messages of one kind ("14" unless a subclass sets `smsMessageTypeStr`) for the child stored
// under "KEY_CURRENT_CHILERENID" (read at every request; empty when none), one month at a time: the month
// switcher under the navigation bar, the search field as the table's header, one row per message, swipe
// to delete. A row opens the received homework detail with sharing offered (tag 2001).
//
// Paging is the home-school list's (HomeSchoolMessageListViewController): a page counts only when its
// reply succeeds, and replies of superseded requests are dropped. Its two columns are not used here.
// A deletion removes the row with the deleted message's id, wherever the rows have moved meanwhile.
class PHomeworkListViewController : public HomeSchoolMessageListViewController, public ui::SearchBarDelegate {
  public:
    static constexpr int kDetailBtnTag = 2001;
    static constexpr const char* kCellIdentifier = "homeworkCell";
    static constexpr const char* kDeleteButtonTitle = "删除";

    void init() override;
    void viewDidLoad() override;

    // ---- Search ----
    void textDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarTextDidEndEditing(ui::SearchBar& bar) override;
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;
    void hiddenKeyboardBtnAction(ui::Control& sender) override;

    // ---- Table: one section, a row per message ----
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButton(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) override;
    bool implementsCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::SearchBar> searchBar;

  protected:
    void sendPageRequest(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    // The list's own kind filter, whatever the column.
    std::string filterOfColumn(int btnTag) const override;
    const char* cellIdentifier() const override { return kCellIdentifier; }
    void fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                  std::shared_ptr<HomeworkListOutboxListDTO> record) override;
    void openRecord(const HomeworkListOutboxListDTO& record) override;
    MessageShareSheet::TextForm shareTextForm() const override { return MessageShareSheet::TextForm::Parent; }

    std::shared_ptr<HomeworkListOutboxListDTO> recordAtRow(const ui::IndexPath& indexPath) const {
        return recordAt(indexPath.row);
    }
    // Searches again from page 1 with the given text.
    void searchFor(std::string text);

  private:
    void removeMessage(const std::string& messageId);
};

}  // namespace lumesca
