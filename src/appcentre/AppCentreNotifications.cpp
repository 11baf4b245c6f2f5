/*
 * Posts the order and cancellation notifications through the default centre, so that senders need
 * not know who listens.
 */
#include "appcentre/AppCentreNotifications.h"

#include "platform/os/NotificationCenter.h"

namespace lumesca::AppCentreNotifications {

void postAddOrder() {
    os::NotificationCenter::defaultCenter().post(kAddOrder);
}

void postCancelOrder() {
    os::NotificationCenter::defaultCenter().post(kCancelOrder);
}

}  // namespace lumesca::AppCentreNotifications
