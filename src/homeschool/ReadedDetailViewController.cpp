/*
 * Fills in what is specific to the "已读" page: its title, its list request for `dataMarkId` and how
 * one member's cell is laid out. Everything else comes from MemberStateListViewController.
 */
#include "homeschool/ReadedDetailViewController.h"

#include "api/HttpConnctionManager.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ReadedDetailViewController)

void ReadedDetailViewController::viewDidLoad() {
    MemberStateListViewController::viewDidLoad();
    // Set after the base set-up, so this title stays even if the base gives one.
    setTitle("已读");
}

void ReadedDetailViewController::sendListRequest(SuccessBlock success, FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getMessageUnreadList_successBlock_failedBolck(dataMarkId, std::move(success),
                                                                                         std::move(failure));
}

void ReadedDetailViewController::fillCell(ReadAndReplyStateTableViewCell& cell,
                                          std::shared_ptr<MemberReadStateModel> member) {
    cell.creatReadStateCellItem(std::move(member));
}

}  // namespace lumesca
