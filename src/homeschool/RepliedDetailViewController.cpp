/*
 * Fits the inherited member list to one message's replies: the request is made for `dataMarkId`,
 * and a member is drawn through the reply form of the shared state cell.
 */
#include "homeschool/RepliedDetailViewController.h"

#include "api/HttpConnctionManager.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(RepliedDetailViewController)

void RepliedDetailViewController::viewDidLoad() {
    MemberStateListViewController::viewDidLoad();
    setTitle("回复");
}

void RepliedDetailViewController::sendListRequest(SuccessBlock success, FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getMessageUnRePlyList_successBlock_failedBolck(
        dataMarkId, std::move(success), std::move(failure));
}

// `member` is passed on by move, so it is empty here afterwards.
void RepliedDetailViewController::fillCell(ReadAndReplyStateTableViewCell& cell,
                                           std::shared_ptr<MemberReadStateModel> member) {
    cell.creatReplyStateCellItem(std::move(member));
}

}  // namespace lumesca
