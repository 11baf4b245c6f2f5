#pragma once

#include <memory>

namespace halyard {
class VYMessage;
}

namespace lumesca {

class ADTChatMessage;

// The chat row of a message the kit read from a pushed frame: its ids, conversation, sender side, time and
// content. `fromSelf` says the sender is this user (an echo of one's own message, or one sent elsewhere);
// such a row is read and filed under its recipient. Nothing for a command, which is only logged.
std::shared_ptr<ADTChatMessage> chatRowOfPushedMessage(const halyard::VYMessage& message, bool fromSelf);

}  // namespace lumesca
