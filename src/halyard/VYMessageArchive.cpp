/*
 * Turns a message into the bytes kept in the store and back. Writing records the class name and
 * lets the message encode its own fields; reading uses that name to choose the class to build, and
 * then has it decode them.
 */
#include "halyard/VYMessageArchive.h"

#include "platform/os/KeyedArchive.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"

namespace halyard {
namespace {

// The names must equal what each class's `className()` records, or its stored messages can no
// longer be read. `make_shared` is used in place of `init()`, which would draw a new id.
VYMessagePtr archiveEmptyMessageOfClass(std::string_view className) {
    if (className == "VYMessageText") {
        return std::make_shared<VYMessageText>();
    }
    if (className == "VYMessageVoice") {
        return std::make_shared<VYMessageVoice>();
    }
    if (className == "VYMessageFileImage") {
        return std::make_shared<VYMessageFileImage>();
    }
    if (className == "VYMessageFileNormal") {
        return std::make_shared<VYMessageFileNormal>();
    }
    if (className == "VYMessageCMD") {
        return std::make_shared<VYMessageCMD>();
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> VYMessageArchive::archive(const VYMessage& message) {
    os::KeyedArchiver archiver(message.className());
    message.encodeWithCoder(archiver);
    return archiver.finish();
}

VYMessagePtr VYMessageArchive::unarchive(std::span<const std::uint8_t> blob) {
    std::optional<os::KeyedUnarchiver> unarchiver = os::KeyedUnarchiver::open(blob);
    if (!unarchiver) {
        return nullptr;
    }
    VYMessagePtr message = archiveEmptyMessageOfClass(unarchiver->className());
    // A message whose decoding failed may be half filled, so it is dropped and not returned.
    if (!message || !message->initWithCoder(*unarchiver)) {
        return nullptr;
    }
    return message;
}

}  // namespace halyard
