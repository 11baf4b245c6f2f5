/*
 * Builds, frames and archives the messages that carry a file or a picture. An outgoing one is made
 * from a local path or image, and it can be framed once its remote URL is set. On receipt the
 * common part is taken off the front of the frame, which leaves one nested array with the fields
 * of the kind. A picture's thumbnail travels inside that array and is saved to disk on reading,
 * while the picture itself is named by its URL. The archive keeps local paths as well, which the
 * frame never carries.
 */
#include "halyard/VYMessageFile.h"

#include <filesystem>
#include <system_error>

#include "halyard/IMLog.h"
#include "halyard/OstraUtil.h"
#include "platform/os/KeyedArchive.h"
#include "platform/os/Files.h"

namespace halyard {
namespace {

// A kind element of at least `count` elements at the front, or nothing.
const MessagePackValue::Array* fileKindElement(const MessagePackValue::Array& elements, std::size_t count) {
    if (elements.empty() || !elements.front().isArray() || elements.front().array().size() < count) {
        return nullptr;
    }
    return &elements.front().array();
}

}  // namespace

std::vector<std::string> VYMessageFile::filesKept() const {
    // The picture sent or fetched, or the file fetched into the upload folder.
    return localPath ? std::vector<std::string>{*localPath} : std::vector<std::string>{};
}

// The keys are part of the stored format and must match `initWithCoder`. A key renamed on one side
// reads as absent, which is no error, so the field would silently keep its default.
void VYMessageFile::encodeWithCoder(os::KeyedArchiver& archiver) const {
    VYMessage::encodeWithCoder(archiver);
    archiver.encodeText("KEY_1", fileName);
    archiver.encodeText("KEY_2", remoteUrl);
    archiver.encodeText("KEY_3", localPath);
    archiver.encodeInt64("KEY_4", fileSize);
}

bool VYMessageFile::initWithCoder(const os::KeyedUnarchiver& unarchiver) {
    return VYMessage::initWithCoder(unarchiver) && unarchiver.decodeText("KEY_1", fileName) &&
           unarchiver.decodeText("KEY_2", remoteUrl) && unarchiver.decodeText("KEY_3", localPath) &&
           unarchiver.decodeInt64("KEY_4", fileSize);
}

std::shared_ptr<VYMessageFileNormal> VYMessageFileNormal::init() {
    auto message = std::make_shared<VYMessageFileNormal>();
    message->initAs(kTypeFile);
    return message;
}

// `fileName` and `remoteUrl` are not set here, and `pickerToMutableArray` refuses to make a frame
// until both are.
std::shared_ptr<VYMessageFileNormal> VYMessageFileNormal::initWithChatType_ToId_FilePath(std::int32_t type,
                                                                                        std::string toId,
                                                                                        const std::string& filePath) {
    std::shared_ptr<VYMessageFileNormal> message = init();
    message->initWithChatType_ToId(type, std::move(toId));
    message->localPath = filePath;
    std::error_code error;
    // The overload with an error code does not throw. On failure it returns the largest unsigned
    // value, so the error is tested before the size is used, and a missing file gives size 0.
    const std::uintmax_t size = std::filesystem::file_size(filePath, error);
    message->fileSize = error ? 0 : static_cast<std::int64_t>(size);
    return message;
}

bool VYMessageFileNormal::pickerToMutableArray(MessagePackValue::Array& frame) const {
    // The fields of this class are tested before the base appends anything, so a false result
    // leaves the frame untouched.
    if (!fileName || !remoteUrl || !VYMessage::pickerToMutableArray(frame)) {
        return false;
    }
    // Name, URL and size go in as elements 0, 1 and 2, the positions
    // `disPickerToMessage_fromArray` reads.
    frame.emplace_back(MessagePackValue::Array{MessagePackValue::utf8(*fileName), MessagePackValue::utf8(*remoteUrl),
                                               MessagePackValue(fileSize)});
    return true;
}

bool VYMessageFileNormal::disPickerToMessage_fromArray(MessagePackValue::Array& elements) {
    if (!VYMessage::disPickerToMessage_fromArray(elements)) {
        return false;
    }
    const MessagePackValue::Array* file = fileKindElement(elements, 3);
    // The common fields are already set by now, and the name may be too, so after false the
    // message is a mixture and must be dropped.
    if (!file || !(*file)[2].isNumber() || !frameText((*file)[0], fileName) || !frameText((*file)[1], remoteUrl)) {
        return false;
    }
    fileSize = (*file)[2].toInt64();
    // Erased last, because `file` points into this element.
    elements.erase(elements.begin());
    return true;
}

std::shared_ptr<VYMessageFileImage> VYMessageFileImage::init() {
    auto message = std::make_shared<VYMessageFileImage>();
    message->initAs(kTypeImage);
    return message;
}

std::shared_ptr<VYMessageFileImage> VYMessageFileImage::initWithChatType_ToId_Image(std::int32_t type,
                                                                                  std::string toId,
                                                                                  const ui::ImagePtr& image) {
    std::shared_ptr<VYMessageFileImage> message = init();
    message->initWithChatType_ToId(type, std::move(toId));
    message->generatePhotoSizes(image);
    return message;
}

// Makes two scaled copies, each within its own box, and records where they were saved. The two are
// independent: if one fails, its fields keep their old values and the other is still filled.
// Without a thumbnail path the picture cannot be framed later.
void VYMessageFileImage::generatePhotoSizes(const ui::ImagePtr& image) {
    if (std::optional<PhotoInfo> thumbnail = OstraUtil::scaleAndSaveImage_Size(image, {kThumbnailBox, kThumbnailBox})) {
        thumbnailPath = thumbnail->localPath;
        thumbnailSize = thumbnail->size;
        thumbmnailWidth = static_cast<std::int32_t>(thumbnail->width);
        thumbnailHeight = static_cast<std::int32_t>(thumbnail->height);
        thumbnailFileName = thumbnail->filename;
    }
    if (std::optional<PhotoInfo> picture = OstraUtil::scaleAndSaveImage_Size(image, {kPictureBox, kPictureBox})) {
        localPath = picture->localPath;
        fileSize = picture->size;
        width = static_cast<std::int32_t>(picture->width);
        height = static_cast<std::int32_t>(picture->height);
        fileName = picture->filename;
    }
}

bool VYMessageFileImage::pickerToMutableArray(MessagePackValue::Array& frame) const {
    if (!thumbnailPath || !remoteUrl) {
        return false;
    }
    // The thumbnail is read from disk each time a frame is made, so its file has to stay until
    // sending is over. It is read before the base appends, so a failed read leaves the frame
    // unchanged.
    std::optional<std::string> thumbnail = os::readFile(*thumbnailPath);
    if (!thumbnail) {
        IMLog("Picture message {} has no readable thumbnail", static_cast<std::int64_t>(msgID));
        return false;
    }
    if (!VYMessage::pickerToMutableArray(frame)) {
        return false;
    }
    // Seven elements in fixed order: thumbnail width, height and bytes, then picture width,
    // height, URL and size. The reader relies on these positions and asks for at least seven.
    frame.emplace_back(MessagePackValue::Array{MessagePackValue(thumbmnailWidth), MessagePackValue(thumbnailHeight),
                                               MessagePackValue::utf8(*thumbnail), MessagePackValue(width),
                                               MessagePackValue(height), MessagePackValue::utf8(*remoteUrl),
                                               MessagePackValue(fileSize)});
    return true;
}

bool VYMessageFileImage::disPickerToMessage_fromArray(MessagePackValue::Array& elements) {
    if (!VYMessage::disPickerToMessage_fromArray(elements)) {
        return false;
    }
    const MessagePackValue::Array* picture = fileKindElement(elements, 7);
    if (!picture) {
        return false;
    }
    const MessagePackValue::Array& n = *picture;
    // All elements are checked before the thumbnail is saved below, so a frame refused here leaves
    // no file on disk.
    if (!n[0].isNumber() || !n[1].isNumber() || !frameBytes(n[2]) || !n[3].isNumber() || !n[4].isNumber() ||
        !n[6].isNumber() || !frameText(n[5], remoteUrl)) {
        return false;
    }
    thumbmnailWidth = n[0].toInt32();
    thumbnailHeight = n[1].toInt32();
    width = n[3].toInt32();
    height = n[4].toInt32();
    fileSize = n[6].toInt64();
    thumbnailFileName = OstraUtil::filenameSaveData_Suffix(n[2].bytes(), ".jpg");
    // A thumbnail that could not be saved does not reject the message. Its path then stays unset,
    // and `filesFromFrame` lists nothing for it.
    if (thumbnailFileName) {
        thumbnailPath = OstraUtil::getAbsolutePath(*thumbnailFileName).string();
    }
    // `n` refers into this element, so it goes only after the last read.
    elements.erase(elements.begin());
    return true;
}

std::vector<std::string> VYMessageFileImage::filesFromFrame() const {
    // The picture itself stays on the server until someone opens it.
    return thumbnailPath ? std::vector<std::string>{*thumbnailPath} : std::vector<std::string>{};
}

// Adds the thumbnail to the base's list. A received picture not yet fetched gives just the
// thumbnail, and one with both paths set gives the picture and then the thumbnail.
std::vector<std::string> VYMessageFileImage::filesKept() const {
    std::vector<std::string> files = VYMessageFile::filesKept();
    if (thumbnailPath) {
        files.push_back(*thumbnailPath);
    }
    return files;
}

// These keys share one map with those of the base classes, so they must not repeat any of them.
void VYMessageFileImage::encodeWithCoder(os::KeyedArchiver& archiver) const {
    VYMessageFile::encodeWithCoder(archiver);
    archiver.encodeInt32("KEY_11", height);
    archiver.encodeInt32("KEY_12", width);
    archiver.encodeInt32("KEY_13", thumbnailHeight);
    archiver.encodeInt32("KEY_14", thumbmnailWidth);
    archiver.encodeInt64("KEY_15", thumbnailSize);
    archiver.encodeText("KEY_16", thumbnailFileName);
    archiver.encodeText("KEY_17", thumbnailPath);
    archiver.encodeBool("KEY_18", isSendOriginalImage);
}

// The base fields are decoded first, and the first bad value ends the chain. Height comes before
// width in these keys, the reverse of the frame's order, so each key must stay paired with its
// field when either layout is edited.
bool VYMessageFileImage::initWithCoder(const os::KeyedUnarchiver& unarchiver) {
    return VYMessageFile::initWithCoder(unarchiver) && unarchiver.decodeInt32("KEY_11", height) &&
           unarchiver.decodeInt32("KEY_12", width) && unarchiver.decodeInt32("KEY_13", thumbnailHeight) &&
           unarchiver.decodeInt32("KEY_14", thumbmnailWidth) && unarchiver.decodeInt64("KEY_15", thumbnailSize) &&
           unarchiver.decodeText("KEY_16", thumbnailFileName) && unarchiver.decodeText("KEY_17", thumbnailPath) &&
           unarchiver.decodeBool("KEY_18", isSendOriginalImage);
}

}  // namespace halyard
