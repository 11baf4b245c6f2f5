/*
 * Turns answers of four server commands into notifications that open lists follow. Each macro line
 * ties a command name to its handler, and each handler reads the command's first argument, which
 * is the kind for a send and the message id for the others.
 */
#include "homeschool/HomeSchoolMessageChanges.h"

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "foundation/DataGetters.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

// (smsMessageType, ...): both composers' commands name the kind first.
LUMESCA_CHANGE_OWNER(homeSchoolSend, "sendMessage", HomeSchoolMessageChanges::heardSend)
LUMESCA_CHANGE_OWNER(homeSchoolOfficeSend, "sendOfficeMessage", HomeSchoolMessageChanges::heardSend)
// (message id, list type, kind)
LUMESCA_CHANGE_OWNER(homeSchoolDeletion, "deleteMessage", HomeSchoolMessageChanges::heardDeletion)
// (message id)
LUMESCA_CHANGE_OWNER(homeSchoolTimedSendCancel, "cancleSend", HomeSchoolMessageChanges::heardTimedSendCancel)

void HomeSchoolMessageChanges::heardSend(const ChangeAnswer& answer) {
    // Taken as the composers read it: "result" 1, else "ret" 0.
    if (answer.isGoodReply()) {
        os::NotificationCenter::defaultCenter().post(kMessageSent, {{"smsMessageType", answer.text(0)}});
    }
}

// Needs a reply, its consent and an id; without an id no list could tell which row to drop.
void HomeSchoolMessageChanges::heardDeletion(const ChangeAnswer& answer) {
    const std::string id = answer.text(0);
    if (answer.reply && deletionTaken(*answer.reply) && !id.empty()) {
        os::NotificationCenter::defaultCenter().post(kMessageDeleted, {{"id", id}});
    }
}

// A reply without "ret" compares unequal to "0" and so counts as not deleted.
bool HomeSchoolMessageChanges::deletionTaken(const nlohmann::json& reply) {
    return dtoStringForKey(reply, "ret") == "0";
}

// Any reply is enough, even a refusal; a command that ended without one posts nothing.
void HomeSchoolMessageChanges::heardTimedSendCancel(const ChangeAnswer& answer) {
    const std::string id = answer.text(0);
    if (answer.reply && !id.empty()) {
        os::NotificationCenter::defaultCenter().post(kTimedSendCancelAnswered, {{"id", id}});
    }
}

}  // namespace lumesca
