#include "campaigns/CampaignPhoneChecks.h"

#include "api/ChangeOwners.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {

// (device id, version, phone, code)
LUMESCA_CHANGE_OWNER(campaignPhoneCheck, "sendTelCode", CampaignPhoneChecks::heard)

void CampaignPhoneChecks::markChecked() {
    os::UserDefaults::standard()->setObject("iscode", "0");
}

void CampaignPhoneChecks::heard(const ChangeAnswer& answer) {
    // Verified as both pages read the reply: "result" 1, else "ret" 0.
    if (answer.isGoodReply()) {
        markChecked();
        os::NotificationCenter::defaultCenter().post(kPhoneChecked);
    }
}

}  // namespace lumesca
