/*
 * Sends the home tabs' requests and sorts their outcomes. Each fetch wraps the caller's handlers
 * into the success and failure blocks the connection manager expects, then passes them on with its
 * own parameters. A reply that arrives can still be a refusal, so the success block checks its
 * content before choosing a handler.
 */
#include "frame/MainViewControllerRequests.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {
namespace {

// Both callbacks share the handlers; only one of them ever runs.
std::pair<SuccessBlock, FailedBlock> mainRequestBlocks(MainViewControllerRequests::Handlers handlers) {
    // Held by shared pointer because the handlers can be moved only once but two blocks need them;
    // they live as long as either block does.
    auto shared = std::make_shared<MainViewControllerRequests::Handlers>(std::move(handlers));
    SuccessBlock success = [shared](const nlohmann::json& reply) {
        if (MainViewControllerRequests::isAccepted(reply)) {
            // A handler left empty is skipped, as calling an empty std::function would throw.
            if (shared->accepted) {
                shared->accepted(reply);
            }
        } else if (shared->refused) {
            shared->refused(replyRefusalText(reply));
        }
    };
    FailedBlock failure = [shared](const ApiOperationPtr&, const ApiError& error) {
        if (shared->failed) {
            shared->failed(requestFailureTip(error));
        }
    };
    return {std::move(success), std::move(failure)};
}

}  // namespace

bool MainViewControllerRequests::isAccepted(const nlohmann::json& reply) {
    return isReplySuccess(reply);
}

void MainViewControllerRequests::getRollAds(Handlers handlers) {
    auto [success, failure] = mainRequestBlocks(std::move(handlers));
    // The ads type follows the user logged in at the time of the call.
    HttpConnctionManager::sharedInstance().getRollAds_successBlock_failedBolck(
        LoginUserUtil::isTeacher() ? kTeacherAdsType : kOtherAdsType, std::move(success), std::move(failure));
}

void MainViewControllerRequests::getHotApps(Handlers handlers) {
    auto [success, failure] = mainRequestBlocks(std::move(handlers));
    HttpConnctionManager::sharedInstance().getMyAppListWithAppType_SuccessBlock_failedBlock(
        kHotAppsType, std::move(success), std::move(failure));
}

void MainViewControllerRequests::getNews(Handlers handlers) {
    auto [success, failure] = mainRequestBlocks(std::move(handlers));
    HttpConnctionManager::sharedInstance().gettopicinfolist_withPages_successedBlock_failedBolck(
        kNewsCount, 1, std::move(success), std::move(failure));
}

}  // namespace lumesca
