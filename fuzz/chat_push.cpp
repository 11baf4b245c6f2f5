// Any bytes as a chat push: JSON text from the chat server, which relays what other users sent, decoded
// into the chat message record the lists and the database keep. Location messages turn their content
// into a map address, so that address must only ever hold the coordinates it was built from.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/ADTChatMessage.h"
#include "platform/os/BoundedJson.h"
#include "support/FuzzEntry.h"
#include "support/QuietLogs.h"

LUMESCA_FUZZ_ENTRY(chat_push)(const std::uint8_t* data, std::size_t size) {
    quietAppFuzzLogs();
    const auto pushed = os::parseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!pushed) {
        return 0;
    }
    const auto message = lumesca::ADTChatMessage::initWithDic(*pushed);
    if (!message || message->m_messageStatus != lumesca::ChatMessageStatus::Unread) {
        __builtin_trap();
    }
    if (message->m_strMediaPath.find_first_of(" \"'<>#\\") != std::string::npos) {
        __builtin_trap();  // pushed text inside the map address
    }
    message->copyWithZone();
    return 0;
}
