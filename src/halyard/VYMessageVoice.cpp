/*
 * Creates voice messages and carries their recording between a file on disk and a frame. For
 * sending, the whole file is read and appended with its duration as a nested array. For receiving,
 * that array is checked, its audio handed over for storage and the resulting name and path kept.
 * Archives hold the name, path, duration and played flag, but not the audio itself.
 */
#include "halyard/VYMessageVoice.h"

#include "halyard/IMLog.h"
#include "halyard/OstraUtil.h"
#include "platform/os/KeyedArchive.h"
#include "platform/os/Files.h"

namespace halyard {

std::shared_ptr<VYMessageVoice> VYMessageVoice::init() {
    auto message = std::make_shared<VYMessageVoice>();
    message->initAs(kTypeVoice);
    message->isPlayed = false;
    return message;
}

std::shared_ptr<VYMessageVoice> VYMessageVoice::initWithChatType_ToId_filename_duration(std::int32_t type,
                                                                                       std::string toId,
                                                                                       std::string name,
                                                                                       std::int32_t seconds) {
    std::shared_ptr<VYMessageVoice> message = init();
    message->initWithChatType_ToId(type, std::move(toId));
    // The path is derived before name is moved from on the next line; swapped, it would be built
    // from a moved-from string.
    message->path = OstraUtil::voicePathFromFileName(name).string();
    message->fileName = std::move(name);
    message->duration = seconds;
    message->isPlayed = true;
    return message;
}

bool VYMessageVoice::pickerToMutableArray(MessagePackValue::Array& frame) const {
    if (!path) {
        return false;
    }
    // Read before the base adds its elements, so an unreadable file leaves the frame as it was.
    std::optional<std::string> content = os::readFile(*path);
    if (!content) {
        IMLog("Voice message {} has no readable file", static_cast<std::int64_t>(msgID));
        return false;
    }
    if (!VYMessage::pickerToMutableArray(frame)) {
        return false;
    }
    // Follows the common elements: a 7-second note adds one element, [7, audio]. The audio goes
    // through the same call as text, since classic MessagePack has one raw type for both.
    frame.emplace_back(MessagePackValue::Array{MessagePackValue(duration), MessagePackValue::utf8(*content)});
    return true;
}

bool VYMessageVoice::disPickerToMessage_fromArray(MessagePackValue::Array& elements) {
    if (!VYMessage::disPickerToMessage_fromArray(elements) || elements.empty() || !elements.front().isArray()) {
        return false;
    }
    // A reference into elements, so it must not be used after the erase below.
    const MessagePackValue::Array& voice = elements.front().array();
    if (voice.size() < 2 || !voice[0].isNumber() || !frameBytes(voice[1])) {
        return false;
    }
    duration = voice[0].toInt32();
    // Without a file name the path stays unset, yet the frame is still accepted and its duration
    // kept.
    fileName = OstraUtil::filenameFromVoiceData(voice[1].bytes());
    if (fileName) {
        path = OstraUtil::voicePathFromFileName(*fileName).string();
    }
    elements.erase(elements.begin());
    return true;
}

std::vector<std::string> VYMessageVoice::filesFromFrame() const {
    // VYMessageFrame::discardFiles deletes what is listed here; an unset path gives an empty list.
    return path ? std::vector<std::string>{*path} : std::vector<std::string>{};
}

void VYMessageVoice::encodeWithCoder(os::KeyedArchiver& archiver) const {
    VYMessage::encodeWithCoder(archiver);
    archiver.encodeText("KEY_1", fileName);
    archiver.encodeInt32("KEY_2", duration);
    archiver.encodeText("KEY_3", path);
    archiver.encodeBool("KEY_4", isPlayed);
}

bool VYMessageVoice::initWithCoder(const os::KeyedUnarchiver& unarchiver) {
    return VYMessage::initWithCoder(unarchiver) && unarchiver.decodeText("KEY_1", fileName) &&
           unarchiver.decodeInt32("KEY_2", duration) && unarchiver.decodeText("KEY_3", path) &&
           unarchiver.decodeBool("KEY_4", isPlayed);
}

}  // namespace halyard
