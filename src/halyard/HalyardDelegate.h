#pragma once

#include "halyard/VYMessage.h"

namespace halyard {

// A message listener of the kit. Both calls come on the main loop.
class HalyardDelegate {
  public:
    virtual ~HalyardDelegate() = default;

    // A message arrived; it is already in the store.
    virtual void recevieMessage(const VYMessagePtr& message) = 0;
    // A send ended: mStatus 1 when the broker took it, 2 when it failed.
    virtual void completionSendMessage(const VYMessagePtr& message) = 0;
};

}  // namespace halyard
