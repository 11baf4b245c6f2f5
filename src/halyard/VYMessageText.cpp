/*
 * Builds, frames and archives the two message kinds whose whole content is one string: text and
 * command. Both let the base class do its part first and stop if it fails. They then hand their
 * own string to a shared pair of helpers, one placing it in an outgoing frame, the other taking it
 * from a received one. Archives follow the same order, with the string under one key after the
 * base's values.
 */
#include "halyard/VYMessageText.h"

#include "platform/os/KeyedArchive.h"

namespace halyard {
namespace {

// Text and command frames carry their content in the slot before the time.
bool textFrameFill(MessagePackValue::Array& frame, const std::optional<std::string>& content) {
    // An unset string fails, an empty one is accepted. The size check also keeps the unsigned
    // subtraction below from wrapping. With the version and the six common elements in place the
    // size is 7, so the content goes to index 5.
    if (!content || frame.size() < 2) {
        return false;
    }
    frame[frame.size() - 2] = MessagePackValue::utf8(*content);
    return true;
}

bool textFrameTake(MessagePackValue::Array& elements, std::optional<std::string>& content) {
    // Looks only at the front, so the base reader must already have taken its own elements and
    // left the content first.
    if (elements.empty() || !frameText(elements.front(), content)) {
        return false;
    }
    // Leaves the sender's id, when there is one, at the front, where VYMessageFrame::read looks
    // for it.
    elements.erase(elements.begin());
    return true;
}

}  // namespace

std::shared_ptr<VYMessageText> VYMessageText::init() {
    auto message = std::make_shared<VYMessageText>();
    message->initAs(kTypeText);
    return message;
}

std::shared_ptr<VYMessageText> VYMessageText::initWithChatType_ToId_MessageText(std::int32_t type, std::string toId,
                                                                               std::string text) {
    std::shared_ptr<VYMessageText> message = init();
    message->initWithChatType_ToId(type, std::move(toId));
    message->messageText = std::move(text);
    return message;
}

bool VYMessageText::pickerToMutableArray(MessagePackValue::Array& frame) const {
    // The base must run first, because the helper overwrites a slot instead of appending one.
    return VYMessage::pickerToMutableArray(frame) && textFrameFill(frame, messageText);
}

bool VYMessageText::disPickerToMessage_fromArray(MessagePackValue::Array& elements) {
    return VYMessage::disPickerToMessage_fromArray(elements) && textFrameTake(elements, messageText);
}

void VYMessageText::encodeWithCoder(os::KeyedArchiver& archiver) const {
    VYMessage::encodeWithCoder(archiver);
    archiver.encodeText("KEY_1", messageText);
}

bool VYMessageText::initWithCoder(const os::KeyedUnarchiver& unarchiver) {
    // Stops at the first value that cannot be decoded, so a false result can leave the message
    // partly restored.
    return VYMessage::initWithCoder(unarchiver) && unarchiver.decodeText("KEY_1", messageText);
}

std::shared_ptr<VYMessageCMD> VYMessageCMD::init() {
    auto message = std::make_shared<VYMessageCMD>();
    message->initAs(kTypeCommand);
    return message;
}

bool VYMessageCMD::pickerToMutableArray(MessagePackValue::Array& frame) const {
    return VYMessage::pickerToMutableArray(frame) && textFrameFill(frame, action);
}

bool VYMessageCMD::disPickerToMessage_fromArray(MessagePackValue::Array& elements) {
    return VYMessage::disPickerToMessage_fromArray(elements) && textFrameTake(elements, action);
}

void VYMessageCMD::encodeWithCoder(os::KeyedArchiver& archiver) const {
    VYMessage::encodeWithCoder(archiver);
    archiver.encodeText("KEY_1", action);
}

bool VYMessageCMD::initWithCoder(const os::KeyedUnarchiver& unarchiver) {
    return VYMessage::initWithCoder(unarchiver) && unarchiver.decodeText("KEY_1", action);
}

}  // namespace halyard
