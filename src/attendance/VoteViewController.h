/*
 * Declares one controller that is the screen, the delegate of its cells and the table's data
 * source and delegate, so row events and table queries meet on the same vector of texts. Openers
 * reach it through VoteViewControllerEntry, setting the delegate and any earlier texts; the table
 * is created later, in viewDidLoad. After that, cell reports change the texts, and doneBtnAction
 * turns them into the result.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "attendance/VoteTableViewCell.h"
#include "attendance/VoteViewControllerEntry.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"

namespace ui {
class TableView;
}

namespace lumesca {

// "投票选项": two to nine lettered options of a notice's vote, one row each, handed back to the opener on
// "完成" as {"content", "id"} records in row order. Talks to no server and stores nothing. Main thread only.
class VoteViewController : public BaseViewController,
                           public VoteViewControllerEntry,
                           public VoteTableViewCellDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "投票选项";
    static constexpr const char* kEmptyOptionTip = "选项不能为空";
    static constexpr const char* kTooLongTip = "选项内容不能超过9个字";
    static constexpr const char* kTooFewTip = "选项必须大于两项";
    // Inclusive, and counted in UTF-16 units.
    static constexpr std::size_t kMaxOptionLength = 9;
    static constexpr std::size_t kMinOptions = 2;

    void viewDidLoad() override;

    // ---- What the opener sets ----
    void setDelegate(std::weak_ptr<VoteViewControllerDelegate> delegate) override { delegate_ = std::move(delegate); }
    // Keeps the first nine texts: every row needs a letter.
    void setVoteOptionsArr(std::vector<std::string> options) override;
    // Lags behind the screen while a field is being edited, since its text is stored when the edit
    // ends.
    const std::vector<std::string>& voteOptionsArr() const { return voteOptionsArr_; }

    // ---- Actions ----
    void doneBtnAction(ui::Control& sender);
    void addVoteOptionBtnAction(ui::Control& sender);
    void hiddenKeyboardBtnAction(ui::Control& sender) override;

    // ---- Rows ----
    void deleteOptionBtnActionDelegate(ui::Button& sender) override;
    void textFieldDidBeginEditingVoteTableViewCellDelegate(ui::TextField& textField) override;
    void textFieldDidEndEditingVoteTableViewCellDelegate_indexPath(ui::TextField& textField,
                                                                   const ui::IndexPath& indexPath) override;
    bool textFieldShouldReturnVoteTableViewCellDelegate(ui::TextField& textField) override;

    // ---- Table ----
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;

    const std::shared_ptr<ui::TableView>& voteTableView() const { return voteTableView_; }

  private:
    void keyboardWasShown(const os::Notification& notification);
    void keyboardWillBeHidden(const os::Notification& notification);
    void setBottomInset(double bottom);
    void showTip(const std::string& text);

    // Indexed by row. The size follows kMaxOptions, so raising that limit without adding letters
    // would still compile and leave null pointers at the end.
    static constexpr std::array<const char*, VoteTableViewCell::kMaxOptions> kVoteOptionIds = {
        "A", "B", "C", "D", "E", "F", "G", "H", "I"};

    // Weak, so the editor does not keep its opener alive.
    std::weak_ptr<VoteViewControllerDelegate> delegate_;
    // Starts with one empty text, so an editor opened without earlier options shows one row to
    // fill in.
    std::vector<std::string> voteOptionsArr_{std::string()};
    // Null until viewDidLoad. setVoteOptionsArr checks for that; the row actions and keyboard
    // handlers rely on a loaded view.
    std::shared_ptr<ui::TableView> voteTableView_;
    // The field that began editing last. It is not cleared when the edit ends, which is why
    // deletion also asks isEditing().
    std::weak_ptr<ui::TextField> optionTextField_;
};

}  // namespace lumesca
