/*
 * Yields an address only if the message is a picture, its row is Sent and the address is
 * non-empty; the cast is tested first because later tests read through it.
 */
#include "chat/ChatSentPicture.h"

#include "foundation/ADTChatMessage.h"
#include "halyard/VYMessageFile.h"

namespace lumesca {

std::optional<std::string> chatSentPictureAddress(const halyard::VYMessage& message, int rowStatus) {
    const auto* picture = dynamic_cast<const halyard::VYMessageFileImage*>(&message);
    if (!picture || rowStatus != ChatMessageStatus::Sent || !picture->remoteUrl || picture->remoteUrl->empty()) {
        return std::nullopt;
    }
    return picture->remoteUrl;
}

}  // namespace lumesca
