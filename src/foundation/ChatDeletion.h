#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumesca {

// A chat, or one message of it, that the person deleted, as the app keeps it: the chat and the range of the
// chat kit's message ids it covers. A chat is deleted up to the moment it was, from id 0 to the highest id
// the kit had given by then; one message covers its own id.
struct ChatDeletion {
    std::string chatId;
    int chatType = 0;  // 0 one to one, 1 class group
    std::uint64_t firstId = 0;
    std::uint64_t lastId = 0;

    bool covers(std::string_view chat, std::uint64_t messageId) const {
        return chat == chatId && messageId >= firstId && messageId <= lastId;
    }
    bool isWholeChat() const { return firstId == 0; }
    bool operator==(const ChatDeletion&) const = default;
};

}  // namespace lumesca
