#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of "companyAppGrantNew", whichever page asked and whether or not it still shows: the
// authorisation page's order ("type" "1") is announced with "AddOrder" on any reply, whatever its codes
// (the screens ask again and show the grant as the server holds it); the detail page's unsubscription
// ("type" "2") is announced with "CancelOrder" once the server took it. The detail page, the app list and
// the app-centre tab follow them, so a change sent from a page left before its answer still shows. The
// grants are the server's: nothing is kept here.
namespace AppGrantChanges {

// The "type" of an order and of an unsubscription.
inline constexpr const char* kOrderType = "1";
inline constexpr const char* kUnsubscribeType = "2";

void heard(const ChangeAnswer& answer);

}  // namespace AppGrantChanges
}  // namespace lumesca
