#pragma once

namespace halyard {

// The kit's one connection listener (the app's chat manager). Every call comes on the main loop.
class HalyardConnectDelegate {
  public:
    virtual ~HalyardConnectDelegate() = default;

    // The broker's CONNACK code: 0 connected; anything else refused. A refusal as not authorised (5) is
    // answered inside the kit by logging in again, which the two calls below tell instead.
    virtual void didConnect(int code) = 0;
    virtual void didDisConnect(int code) = 0;
    // The kit logs in again by itself after the broker refused its stale session: from here until
    // didLoginAgain the listener's chat is logging in, not logged in.
    virtual void willLoginAgain() {}
    // How that login ended, as a login's completion tells it: 0 logged in (the session then connects and
    // tells didConnect), anything else failed, and nothing but the listener tries again.
    virtual void didLoginAgain(int /*result*/) {}
};

}  // namespace halyard
