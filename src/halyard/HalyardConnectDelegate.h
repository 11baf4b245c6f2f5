#pragma once

namespace halyard {

// The kit's one connection listener (the app's chat manager). Both calls come on the main loop.
class HalyardConnectDelegate {
  public:
    virtual ~HalyardConnectDelegate() = default;

    // The broker's CONNACK code: 0 connected; anything else refused. A refusal as not authorised (5) is
    // handled inside the kit by logging in again, and never reaches the listener.
    virtual void didConnect(int code) = 0;
    virtual void didDisConnect(int code) = 0;
};

}  // namespace halyard
