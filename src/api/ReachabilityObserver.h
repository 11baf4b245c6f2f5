#pragma once

namespace lumesca {

// Whether a message can be sent now.
class ReachabilityObserver {
  public:
    // True when the internet can be reached now, through Wi-Fi or the mobile network.
    static bool isCanSendMsg();
};

}  // namespace lumesca
