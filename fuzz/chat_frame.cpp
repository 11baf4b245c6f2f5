// Feeds arbitrary bytes to the chat kit's MessagePack reader and frame reader as if a peer had published
// them, so every element check, kind element and file write of a received frame meets hostile input. Files
// a frame stores land in a sandbox of the run's own and are removed after each input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "halyard/MessagePackParser.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFrame.h"
#include "support/ChatFrameSandbox.h"
#include "support/FuzzEntry.h"

LUMESCA_FUZZ_ENTRY(chat_frame)(const std::uint8_t* data, std::size_t size) {
    static const ChatFrameSandbox sandbox("chat-frame");
    const std::span<const std::uint8_t> payload(data, size);
    halyard::MessagePackParser::parseMultiData(payload);
    if (halyard::VYMessagePtr message = halyard::VYMessageFrame::read(payload)) {
        // What a reader accepted must write again or be refused whole, never half.
        halyard::VYMessageFrame::write(*message);
    }
    std::error_code ignored;
    std::filesystem::remove_all(halyard::OstraUtil::documentsFolder() / "upload", ignored);
    return 0;
}
