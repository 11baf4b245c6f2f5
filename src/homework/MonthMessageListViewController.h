#pragma once

#include <memory>
#include <optional>
#include <string>

#include "homeschool/HomeSchoolMessageListViewController.h"
#include "platform/ui/SearchBar.h"

namespace lumesca {

// What the teacher's sent lists and the parent's lists of one kind share: the messages of the kinds in
// `smsMessageTypeStr`, one month at a time; the month switcher under the navigation bar, the search field
// as the table's header (the keyboard-dismiss button over the table while its keyboard shows), one row per
// message, swipe to delete.
//
// Paging is the home-school list's (HomeSchoolMessageListViewController): a page counts only when its
// reply succeeds, and replies of superseded requests (another month, search or reload) are dropped. Its two
// columns are not used here. A deletion removes the row with the deleted message's id, wherever the rows
// have moved meanwhile.
//
// The subclass sends the list command, opens a row and names its share text.
class MonthMessageListViewController : public HomeSchoolMessageListViewController, public ui::SearchBarDelegate {
  public:
    static constexpr const char* kCellIdentifier = "homeworkCell";
    static constexpr const char* kDeleteButtonTitle = "删除";

    void init() override;
    void viewDidLoad() override;

    // ---- Search ----
    void textDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarTextDidEndEditing(ui::SearchBar& bar) override;
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHide(const os::Notification& notification) override;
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
    // The list's own kind filter, whatever the column.
    std::string filterOfColumn(int btnTag) const override;
    const char* cellIdentifier() const override { return kCellIdentifier; }
    void fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                  std::shared_ptr<HomeworkListOutboxListDTO> record) override;

    // What "deleteMessage" names besides the message: the list type and the kind.
    virtual std::string deleteListType() const;
    virtual std::string deleteKindOf(const HomeworkListOutboxListDTO& record) const;

    std::shared_ptr<HomeworkListOutboxListDTO> recordAtRow(const ui::IndexPath& indexPath) const {
        return recordAt(indexPath.row);
    }
    void messageDeleted(const std::string& messageId) override { removeMessage(messageId); }
    // Searches again from page 1 with the given text.
    void searchFor(std::string text);

  private:
    void removeMessage(const std::string& messageId);
};

}  // namespace lumesca
