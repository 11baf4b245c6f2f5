#pragma once

#include <memory>
#include <string>

#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/ReceivedMessageDetailViewController.h"

namespace lumesca {

// "通知评语": a received notice, remark, score or reply. Every appearance fetches it again and marks it
// read. At the bottom the parent replies or calls the sender; above that bar, while the message's vote is
// open, "参与投票" opens the parent's vote. Main thread only.
class PNotificationDetailViewController : public ReceivedMessageDetailViewController, public HomeSchoolScreenEntry {
  public:
    static constexpr double kBarHeight = 50;

    PNotificationDetailViewController();
    ~PNotificationDetailViewController() override;

    void initWithBtnTag(int btnTag) override { applyBtnTag(btnTag); }
    void setDataMarkId(const std::string& messageId) override { dataMarkId = messageId; }
    void setSmsMEssageType(const std::string& kind) override { smsMEssageType = kind; }
    void setType(const std::string& listType) override { type = listType; }
    void setChildrenId(const std::string& childId) override { serveChild(childId); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void joinVoteBtnActionDelegate(ui::Control& button) override;

    // The reply and call bar, and the vote bar (hidden until a vote is open); made on first access.
    const std::shared_ptr<ParentDetailBottomView>& bottomView();
    const std::shared_ptr<ParentDetailBottomView>& joinVoteView();

    std::string smsMEssageType;

  protected:
    std::string detailKind() const override { return smsMEssageType; }
    void didParseDetail() override;

  private:
    void layOutForVote(bool voteOpen);

    std::shared_ptr<ParentDetailBottomView> bottomView_;
    std::shared_ptr<ParentDetailBottomView> joinVoteView_;
};

}  // namespace lumesca
