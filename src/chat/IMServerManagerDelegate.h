#pragma once

#include <memory>
#include <vector>

#include "halyard/VYMessage.h"

namespace halyard {
class VYConversation;
}

namespace lumesca {

class ADTChatMessage;

// The one receiver of the chat manager's events: the chat screen that appeared last, or a conversation
// list. Every operation is optional: the default answers false ("not implemented"), and the manager skips
// a receiver that does not implement one. Calls come on the main thread.
class IMServerManagerDelegate {
  public:
    virtual ~IMServerManagerDelegate() = default;

    // A copy of the message just received and stored.
    virtual bool onReceivedNewMessageCallback(const std::shared_ptr<ADTChatMessage>& /*message*/) { return false; }
    // Whether the receiver is the screen of this conversation. A history page goes only to the screen of
    // the conversation it was asked for: by the time it comes back another chat may be in front.
    virtual bool showsConversation(const halyard::VYConversation& /*conversation*/) const { return false; }
    // History of the conversation the receiver shows, oldest first: only messages newer than the newest the
    // caller showed and not stored yet.
    virtual bool OnGetHistoryMessages(const std::vector<std::shared_ptr<ADTChatMessage>>& /*messages*/) {
        return false;
    }
    // A send ended: status 1 sent, -1 failed; progress is always 1.
    virtual bool Msg_SendStatus_Progress(const halyard::VYMessagePtr& /*message*/, int /*status*/,
                                         float /*progress*/) {
        return false;
    }
    // The recording level while the kit records voice.
    virtual bool levelMeterChanged(int /*level*/) { return false; }
};

}  // namespace lumesca
