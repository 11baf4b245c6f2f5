/*
 * Specialises the member list by overriding its request and cell-filling hooks;
 * `parseMessageReadStatus` hands a reply straight to `parseMembers` and adds no checks of its own.
 */
#pragma once

#include "homeschool/MemberStateListViewController.h"

namespace lumesca {

// "已读": who has read the message.
class ReadedDetailViewController : public MemberStateListViewController {
  public:
    void viewDidLoad() override;
    void parseMessageReadStatus(const nlohmann::json& reply) { parseMembers(reply); }

  protected:
    void sendListRequest(SuccessBlock success, FailedBlock failure) override;
    void fillCell(ReadAndReplyStateTableViewCell& cell, std::shared_ptr<MemberReadStateModel> member) override;
};

}  // namespace lumesca
