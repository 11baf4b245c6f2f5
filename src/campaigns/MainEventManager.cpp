/*
 * Fetches the event list for the current login and passes running events to the delegate. A
 * request begins by clearing the old list and taking a ticket; the reply or failure counts only
 * while that ticket is the latest, so dropping the tickets is what cancels a request. The request
 * flag, the login scope and the ticket source have to change together, as startRequest() and
 * abandonRequest() do.
 */
#include "campaigns/MainEventManager.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/SessionExpiry.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/MainEventDelegate.h"
#include "foundation/Log.h"

namespace lumesca {

MainEventManager& MainEventManager::shared() {
    static MainEventManager manager;
    return manager;
}

// Capturing this is valid because the sole instance is the static one in shared(), which lives
// until the process exits.
MainEventManager::MainEventManager()
    : sessionEndObserver_(os::NotificationCenter::defaultCenter().observe(
          SessionExpiry::kNotificationName, [this](const os::Notification&) { abandonRequest(); })) {}

void MainEventManager::resetForTesting() {
    auto& manager = shared();
    manager.delegate_.reset();
    manager.eventList_.clear();
    manager.abandonRequest();
}

void MainEventManager::requestEventList() {
    shared().startRequest();
}

void MainEventManager::startRequest() {
    // A request blocks another only while its login is still current; the flag alone would leave a
    // new user waiting for the previous user's reply.
    if (requesting_ && requestScope_.isCurrent()) {
        LOG_DEBUG("event list already requested");
        return;
    }
    if (requesting_) {
        // The API client drops the reply of an account that has left, so that request never ends here.
        LOG_INFO("event list of the previous login dropped");
        abandonRequest();
    }
    requesting_ = true;
    requestScope_ = AccountScope::current();
    eventList_.clear();
    const auto ticket = eventListRequest_.ask();
    HttpConnctionManager::sharedInstance().getEvensWithSuccessBlock_failedBolck(
        [ticket](const nlohmann::json& reply) {
            if (ticket.isLatest()) {
                shared().takeReply(reply);
            }
        },
        [ticket](const ApiOperationPtr&, const ApiError& error) {
            if (ticket.isLatest()) {
                LOG_WARN("event list failed: {}", error.message);
                shared().takeFailure();
            }
        });
}

void MainEventManager::takeReply(const nlohmann::json& reply) {
    // Cleared before the delegate is called, since a delegate that asks for the list again would
    // otherwise be turned away.
    requesting_ = false;
    if (!isReplySuccess(reply)) {
        // Without an event list the shake campaign is taken as absent, as a failed campaign fetch leaves it.
        ActivityDataModal::markAbsent();
        return;
    }
    const auto data = reply.find("data");
    // A success without "data" hands the parser a null value. On the refusal path above, the list
    // stays empty because startRequest() cleared it.
    eventList_ = MainEventModel::parsingEventsWithList(data == reply.end() ? nlohmann::json() : *data);
    // A delegate may ask for the list again while it is prompted: walk a copy.
    const std::vector<MainEventModel> events = eventList_;
    for (const auto& event : events) {
        if (event.isInEvent() && event.is_play != "1") {
            handleEvent(event);
        }
    }
}

void MainEventManager::takeFailure() {
    requesting_ = false;
    ActivityDataModal::markAbsent();
}

void MainEventManager::abandonRequest() {
    requesting_ = false;
    eventListRequest_.dropAll();
}

void MainEventManager::handleEvent(const MainEventModel& event) {
    // The lock keeps the delegate alive for the whole call, even if its owner lets go of it
    // meanwhile.
    const auto delegate = delegate_.lock();
    if (!delegate) {
        return;
    }
    if (event.type == MainEventModel::kTypeTraffic) {
        delegate->mainEventTraffic(event);
    } else if (event.type == MainEventModel::kTypeSignIn) {
        // Reads the record from disk, so it is asked only for sign-in events.
        if (!isOpenedSignInViewToday()) {
            delegate->mainEventSignIn(event);
        }
    } else if (event.type == MainEventModel::kTypeOverdue) {
        delegate->mainEventOverdue(event);
    }
}

std::optional<std::string> MainEventManager::signInUrl() {
    for (const auto& event : shared().eventList_) {
        if (event.type == MainEventModel::kTypeSignIn && event.isInEvent()) {
            return event.url;
        }
    }
    return std::nullopt;
}

}  // namespace lumesca
