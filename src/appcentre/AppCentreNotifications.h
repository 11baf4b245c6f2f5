#pragma once

namespace lumesca::AppCentreNotifications {

// An app was ordered (authorisation or payment page). Carries no object and no user information.
inline constexpr const char* kAddOrder = "AddOrder";
// An app was unsubscribed (detail page). Carries no object and no user information.
inline constexpr const char* kCancelOrder = "CancelOrder";
// The avatar address in the defaults changed.
inline constexpr const char* kUpdateUseImage = "UpdateUseImage";

void postAddOrder();
void postCancelOrder();

}  // namespace lumesca::AppCentreNotifications
