#include "halyard/VYMessageFrame.h"

#include <filesystem>
#include <system_error>

#include "halyard/IMLog.h"
#include "halyard/MessagePackPacker.h"
#include "halyard/MessagePackParser.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"

namespace halyard {
namespace {

VYMessagePtr frameNewMessageOfType(std::int32_t type) {
    switch (type) {
        case VYMessage::kTypeText: return VYMessageText::init();
        case VYMessage::kTypeVoice: return VYMessageVoice::init();
        case VYMessage::kTypeImage: return VYMessageFileImage::init();
        case VYMessage::kTypeFile: return VYMessageFileNormal::init();
        case VYMessage::kTypeCommand: return VYMessageCMD::init();
        default: return nullptr;
    }
}

const char* frameKindName(const MessagePackValue& value) {
    if (value.isNull()) return "nil";
    if (value.isBool()) return "boolean";
    if (value.isNumber()) return "number";
    if (value.isBytes()) return "raw";
    if (value.isArray()) return "array";
    return "map";
}

}  // namespace

std::optional<std::vector<std::uint8_t>> VYMessageFrame::write(const VYMessage& message) {
    // The version, the six common elements, a kind's own array and the message's id: room for all of them
    // from the start, so filling the frame never moves what it already holds.
    constexpr std::size_t kLongestFrame = 9;
    MessagePackValue::Array frame;
    frame.reserve(kLongestFrame);
    frame.emplace_back(kWrittenVersion);
    if (!message.pickerToMutableArray(frame)) {
        IMLog("Message {} lacks what its frame needs", static_cast<std::int64_t>(message.msgID));
        return std::nullopt;
    }
    // After the layout, where every reader stops: a copy sent again carries the same id, so its receiver
    // knows it from a second message with the same content.
    frame.emplace_back(message.msgID);
    return MessagePackPacker::pack(MessagePackValue(std::move(frame)));
}

VYMessagePtr VYMessageFrame::read(std::span<const std::uint8_t> payload) {
    std::optional<MessagePackValue> parsed = MessagePackParser::parseData(payload);
    if (!parsed || !parsed->isArray() || parsed->array().size() < 2) {
        IMLog("Got bad message! ({} bytes)", payload.size());
        return nullptr;
    }
    MessagePackValue::Array& elements = parsed->array();
    // The type is checked before the version, each with the code the service's clients log for it.
    for (const auto& [index, code] : {std::pair{1, 114}, std::pair{0, 115}}) {
        if (!elements[index].isNumber()) {
            IMLog("Got bad message {}", code);
            IMLog("{}, Need {}, Got {}", index, "number", frameKindName(elements[index]));
            return nullptr;
        }
    }
    const std::int64_t version = elements[0].toInt64();
    if (version > kHighestReadVersion) {
        IMLog("Version {} bigger than {}!", version, kHighestReadVersion);
        return nullptr;
    }
    if (version < kWrittenVersion) {
        IMLog("Dropped a frame of version {}", version);
        return nullptr;
    }
    VYMessagePtr message = frameNewMessageOfType(elements[1].toInt32());
    if (!message) {
        IMLog("Dropped a frame of unknown type {}", elements[1].toInt64());
        return nullptr;
    }
    elements.erase(elements.begin());
    if (!message->disPickerToMessage_fromArray(elements)) {
        IMLog("Dropped a {} frame that does not follow its layout", message->className());
        return nullptr;
    }
    // What the layout left is what later writers put after it: the sender's id of the message comes first.
    if (!elements.empty() && elements.front().isInteger() && elements.front().toInt64() > 0) {
        message->sentID = static_cast<std::uint64_t>(elements.front().toInt64());
    }
    message->mStatus = VYMessage::kStatusDone;
    return message;
}

void VYMessageFrame::discardFiles(const VYMessage& received) {
    if (received.mDirect == 1) {
        return;
    }
    for (const std::string& file : received.filesFromFrame()) {
        std::error_code error;
        if (!std::filesystem::remove(file, error) && error) {
            IMLog("Could not remove {}: {}", std::filesystem::path(file).filename().string(), error.message());
        }
    }
}

}  // namespace halyard
