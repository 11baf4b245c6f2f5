#include "contacts/ContactInvites.h"

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

// (person id, person type)
LUMESCA_CHANGE_OWNER(contactInvite, "inviteMsg", ContactInvites::heard)

void ContactInvites::heard(const ChangeAnswer& answer) {
    // Taken as the tab and the detail read their replies: "result" 1, else "ret" 0.
    if (!answer.isGoodReply() || answer.text(0).empty()) {
        return;
    }
    os::NotificationCenter::defaultCenter().post(kContactInvited, {{"contactId", answer.text(0)}});
}

}  // namespace lumesca
