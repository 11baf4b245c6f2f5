#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attendance/VoteViewControllerEntry.h"
#include "homework/HomeworkViewController.h"

namespace lumesca {

// The notice composer: the homework composer's form and send flow for kind "2" ("TZ"), without a subject
// row, and with a vote: the navigation bar's "投票" opens the vote editor, whose options go out as
// `voteJson`.
class SendNotificationViewController : public HomeworkViewController, public VoteViewControllerDelegate {
  public:
    static constexpr int kVoteButtonTag = 4;
    static constexpr const char* kVoteTitle = "投票";

    void init() override;
    void viewDidLoad() override;
    void toolBarBtnActionDelegate(std::int64_t tag) override;
    void textViewDidBeginEditingDelegate(ui::TextView&) override {}
    void doneBtnActionVoteViewControllerDelegate_voteOptionArr_initialvoteOptionArr(
        ui::Control* sender, const nlohmann::json& voteOptionArr,
        const std::vector<std::string>& initialvoteOptionArr) override;
    // The options as compact JSON, each "id" before "content", texts as typed; nothing when there are none.
    static std::string toJSONData(const nlohmann::json& voteOptionArr);

    std::vector<std::string> initialvoteOptionArr;
    std::shared_ptr<ui::Button> voteBtn;

  protected:
    double subjectRowHeight() const override { return 0; }
    double recipientRowMargin() const override { return hasOwnNumber() ? 10 : 20; }
    double voiceRowMargin() const override { return hasOwnNumber() ? 100 : 80; }
    const char* sendSelfCellIdentifier() const override { return "selfsendCellIdentifier"; }

  private:
    void openVoteEditor();
};

}  // namespace lumesca
