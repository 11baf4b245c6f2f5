/*
 * Fetches the class list over HTTP, stores a successful reply through ClassContactStore and tracks
 * whether a list is stored or still being asked for. ask() takes a ticket for each call and both
 * callbacks check it, so a superseded answer changes neither the stored classes nor the flags.
 * replied() ends the asking and, on the first stored list, starts the badge polling and posts the
 * contact update.
 */
#include "contacts/ClassListRequest.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "contacts/ClassContactStore.h"
#include "foundation/Log.h"
#include "foundation/LoginKeys.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

ClassListRequest& ClassListRequest::shared() {
    static ClassListRequest request;
    return request;
}

void ClassListRequest::ask(Done done) {
    asking_.set(true);
    auto shared = std::make_shared<Done>(std::move(done));
    const auto ticket = asked_.ask();
    HttpConnctionManager::sharedInstance().getCVContacts_failedBolck(
        [this, shared, ticket](const nlohmann::json& reply) {
            // A superseded reply leaves asking_ set, because the later asking is still out and
            // will clear it.
            if (!ticket.isLatest()) {
                if (*shared) {
                    (*shared)(false);
                }
                return;
            }
            const bool stored = isReplySuccess(reply) && ClassContactStore::storeGroupList(reply);
            replied(stored);
            if (*shared) {
                (*shared)(stored);
            }
        },
        [this, shared, ticket](const ApiOperationPtr&, const ApiError& error) {
            LOG_INFO("the class list did not come: {}", error.message);
            if (ticket.isLatest()) {
                replied(false);
            }
            if (*shared) {
                (*shared)(false);
            }
        });
}

void ClassListRequest::askIfMissing() {
    if (!stored_.get() && !asking_.get()) {
        ask();
    }
}

void ClassListRequest::replied(bool stored) {
    asking_.set(false);
    // Once a list is stored, later ones stop here, so the polling is not set up a second time.
    if (!stored || stored_.get()) {
        return;
    }
    stored_.set(true);
    // The classes to poll are this user's: read them again now that the tables hold them.
    NewMsgManager& badges = NewMsgManager::sharedInstance();
    badges.getAllGroupIds();
    badges.GetNewMsgTurning();
    badges.startGetNewMsgTimer();
    os::NotificationCenter::defaultCenter().post(KEY_NEED_UPDATE_CONTACT);
}

}  // namespace lumesca
