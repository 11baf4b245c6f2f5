#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attendance/ParentVoteTableViewCell.h"
#include "attendance/VoteViewControllerEntry.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
}

namespace lumesca {

class MessageDetailVoteJsonHomeAndSchoolDTO;

// "投票": a parent picks one option of a notice's vote and sends it, for the selected child, with
// "sendVote"; a good reply leads to the thank-you page. The chosen mark lives on the option records handed
// in. Main thread only.
class ParentVoteViewController : public SpeRefreshAndLoadViewController,
                                 public VoteViewControllerEntry,
                                 public ParentVoteTableViewCellDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "投票";
    static constexpr const char* kNoChoiceTip = "请选择投票选项";
    static constexpr const char* kTransportFailureTip = "请求失败";

    ParentVoteViewController();

    void viewDidLoad() override;

    void setVoteOptionArr(std::vector<std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO>> options) override;
    void setMessageId(const std::string& messageId) override { messageId_ = messageId; }
    void setChildrenId(const std::string& childId) override { childrenId_ = childId; }

    void joinBtnActionParentVoteTableViewCellDelegate(const std::string& voteOption) override;
    void submitBrnAction(ui::Control& sender);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;

    const std::vector<std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO>>& voteOptionArr() const {
        return voteOptionArr_;
    }
    const std::optional<std::string>& voteOptionStr() const { return voteOptionStr_; }
    // Made on first use.
    const std::shared_ptr<ui::Button>& submitBrn();

  private:
    void showTip(const std::string& text);
    void voteAnswered(const nlohmann::json& reply);

    std::vector<std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO>> voteOptionArr_;
    std::string messageId_;
    std::optional<std::string> childrenId_;
    std::optional<std::string> voteOptionStr_;
    std::shared_ptr<ui::Button> submitBrn_;
};

}  // namespace lumesca
