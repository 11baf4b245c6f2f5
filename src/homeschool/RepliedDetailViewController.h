/*
 * Adapts the inherited member list screen through its overridable hooks: title, request and cell
 * content are set here, while a reply goes straight to the inherited `parseMembers`.
 */
#pragma once

#include "homeschool/MemberStateListViewController.h"

namespace lumesca {

// "回复": who has replied to the message.
class RepliedDetailViewController : public MemberStateListViewController {
  public:
    void viewDidLoad() override;
    void parseMessageReplyStatus(const nlohmann::json& reply) { parseMembers(reply); }

  protected:
    void sendListRequest(SuccessBlock success, FailedBlock failure) override;
    void fillCell(ReadAndReplyStateTableViewCell& cell, std::shared_ptr<MemberReadStateModel> member) override;
};

}  // namespace lumesca
