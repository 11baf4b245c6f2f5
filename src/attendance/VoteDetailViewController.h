#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attendance/VoteViewControllerEntry.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

namespace lumesca {

class MessageDetailVoteJsonHomeAndSchoolDTO;
class MessageDetailVoteJsonPersonHomeAndSchoolDTO;

// "投票详情": the parents who chose one option of a sent notice's vote, under the option's text. Shows what
// it is given and calls no server. Both values are set before the view loads. Main thread only.
class VoteDetailViewController : public SpeRefreshAndLoadViewController,
                                 public VoteViewControllerEntry,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "投票详情";

    VoteDetailViewController();

    void viewDidLoad() override;

    // The list screens load their view while they are made, so both setters show what they set at once.
    void setMessageDetailVoteJsonHomeAndSchoolDto(std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO> option) override;
    // Gives the number of rows; the option's own voter list fills them.
    void setVoteForAgree(std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>> voters) override;
    // The list as set, or, when nobody set one, the built-in five sample voters.
    const std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>>& voteForAgree();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<ui::Label>& titleLittle() const { return titleLittle_; }
    // What the line under the title says: the option's text.
    virtual std::string subtitle() const;
    const std::shared_ptr<ui::TableView>& voteDetailTableView() const { return voteDetailTableView_; }

  private:
    std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO> messageDetailVoteJsonHomeAndSchoolDto_;
    std::optional<std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>>> voteForAgree_;
    std::shared_ptr<ui::Label> titleLittle_;
    std::shared_ptr<ui::TableView> voteDetailTableView_;
};

}  // namespace lumesca
