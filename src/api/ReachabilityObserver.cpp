/*
 * Answers from the shared reachability state, read afresh on each call; Wi-Fi and cellular count
 * as connected.
 */
#include "api/ReachabilityObserver.h"

#include "platform/net/Reachability.h"

namespace lumesca {

bool ReachabilityObserver::isCanSendMsg() {
    const net::NetworkStatus status = net::Reachability::shared().state().status;
    return status == net::NetworkStatus::WiFi || status == net::NetworkStatus::Cellular;
}

}  // namespace lumesca
