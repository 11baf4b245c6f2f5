#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of "sendTelCode", whichever page asked (the shake page's phone check or the event
// verification page) and whether or not it still shows: a number the server verified clears the campaign's
// "iscode", so that the shake page opened anew goes straight to the shake view instead of asking for the
// number again. The next campaign fetch copies "iscode" from the server as it stands.
namespace CampaignPhoneChecks {

// Posted once the server verified the number; a shake page asking for it goes on to the shake view.
inline constexpr const char* kPhoneChecked = "CampaignPhoneChecked";

// Stores that the phone number is checked ("iscode" "0").
void markChecked();

void heard(const ChangeAnswer& answer);

}  // namespace CampaignPhoneChecks
}  // namespace lumesca
