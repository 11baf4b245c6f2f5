#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace lumesca {

class MessageDetailVoteJsonHomeAndSchoolDTO;

class ParentVoteTableViewCellDelegate {
  public:
    virtual ~ParentVoteTableViewCellDelegate() = default;
    // The letter of the option the parent tapped.
    virtual void joinBtnActionParentVoteTableViewCellDelegate(const std::string& /*voteOption*/) {}
};

// One option of a parent's vote: a wide button showing the option's text, marked while chosen. Main thread
// only.
class ParentVoteTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "parentVoteCell";
    static constexpr double kRowHeight = 50;

    ParentVoteTableViewCell();
    void init() override;

    void parentVoteItem(std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO> option);
    void joinBtnAction(ui::Control& sender);

    std::shared_ptr<ui::Button> joinBtn;
    std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO> voteDto;
    std::string voteOption;
    std::weak_ptr<ParentVoteTableViewCellDelegate> delegate;
};

}  // namespace lumesca
