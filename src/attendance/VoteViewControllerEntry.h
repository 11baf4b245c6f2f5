#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ui {
class Control;
}

namespace lumesca {

class MessageDetailVoteJsonHomeAndSchoolDTO;
class MessageDetailVoteJsonPersonHomeAndSchoolDTO;

// Hears the options of a finished vote edit: one record per option in row order, each a map with "content"
// (the text as typed) and "id" (its letter, "A" to "I"), and the editor's own list of texts.
class VoteViewControllerDelegate {
  public:
    virtual ~VoteViewControllerDelegate() = default;
    virtual void doneBtnActionVoteViewControllerDelegate_voteOptionArr_initialvoteOptionArr(
        ui::Control* /*sender*/, const nlohmann::json& /*voteOptionArr*/,
        const std::vector<std::string>& /*initialvoteOptionArr*/) {}
};

// What an opener hands to the vote screens it makes by class name: the vote editor ("VoteViewController"),
// the parent's vote and the voters of one option.
class VoteViewControllerEntry {
  public:
    virtual ~VoteViewControllerEntry() = default;
    virtual void setDelegate(std::weak_ptr<VoteViewControllerDelegate> /*delegate*/) {}
    // The texts of an earlier edit, at most nine, to edit again.
    virtual void setVoteOptionsArr(std::vector<std::string> /*options*/) {}

    // "ParentVoteViewController": the options of a message a parent votes on, and the message.
    virtual void setVoteOptionArr(std::vector<std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO>> /*options*/) {}
    virtual void setMessageId(const std::string& /*messageId*/) {}
    // The child the opening page serves, whose vote it is; without one, the app-wide current child's.
    virtual void setChildrenId(const std::string& /*childId*/) {}
    // "VoteDetailViewController": one option of a sent notice and the parents who chose it.
    virtual void setMessageDetailVoteJsonHomeAndSchoolDto(
        std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO> /*option*/) {}
    virtual void setVoteForAgree(std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>> /*voters*/) {}
};

}  // namespace lumesca
