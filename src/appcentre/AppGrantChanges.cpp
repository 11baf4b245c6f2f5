/*
 * Turns answers to grant changes into app-centre notifications. An order needs only some reply, an
 * unsubscription a good one; an answer with another type announces nothing.
 */
#include "appcentre/AppGrantChanges.h"

#include "api/ChangeOwners.h"
#include "appcentre/AppCentreNotifications.h"

namespace lumesca {

// (app id, type, service id, recommend code)
LUMESCA_CHANGE_OWNER(appGrant, "companyAppGrantNew", AppGrantChanges::heard)

void AppGrantChanges::heard(const ChangeAnswer& answer) {
    const std::string type = answer.text(1);
    if (type == kOrderType && answer.reply) {
        AppCentreNotifications::postAddOrder();
    } else if (type == kUnsubscribeType && answer.isGoodReply()) {
        AppCentreNotifications::postCancelOrder();
    }
}

}  // namespace lumesca
