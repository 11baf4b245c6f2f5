#pragma once

#include "halyard/VYMessage.h"
#include "platform/ui/Image.h"

namespace halyard {

// What the two file kinds share: the stored file and the address the server gave it on upload.
class VYMessageFile : public VYMessage {
  public:
    std::optional<std::string> fileName;
    std::optional<std::string> remoteUrl;
    std::optional<std::string> localPath;
    std::int64_t fileSize = 0;

    std::vector<std::string> filesKept() const override;
    void encodeWithCoder(os::KeyedArchiver& archiver) const override;
    bool initWithCoder(const os::KeyedUnarchiver& unarchiver) override;
};

// A file sent by its uploaded address.
class VYMessageFileNormal : public VYMessageFile {
  public:
    static std::shared_ptr<VYMessageFileNormal> init();
    // The file's size is read from the path (0 when it cannot be read); name and address stay unset.
    static std::shared_ptr<VYMessageFileNormal> initWithChatType_ToId_FilePath(std::int32_t chatType,
                                                                               std::string toId,
                                                                               const std::string& filePath);

    std::string_view className() const override { return "VYMessageFileNormal"; }
    bool pickerToMutableArray(MessagePackValue::Array& frame) const override;
    bool disPickerToMessage_fromArray(MessagePackValue::Array& elements) override;
    std::shared_ptr<VYMessage> copyWithZone() const override { return copyOf(*this); }
};

// A picture: its thumbnail travels inside the frame, the scaled picture by its uploaded address.
class VYMessageFileImage : public VYMessageFile {
  public:
    static constexpr double kThumbnailBox = 320;
    static constexpr double kPictureBox = 800;

    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t thumbnailHeight = 0;
    std::int32_t thumbmnailWidth = 0;
    std::int64_t thumbnailSize = 0;
    std::optional<std::string> thumbnailFileName;
    std::optional<std::string> thumbnailPath;
    bool isSendOriginalImage = false;

    static std::shared_ptr<VYMessageFileImage> init();
    // Stores a 320 x 320 thumbnail and an 800 x 800 picture of the image in the upload folder; a group
    // whose file could not be stored keeps its defaults.
    static std::shared_ptr<VYMessageFileImage> initWithChatType_ToId_Image(std::int32_t chatType, std::string toId,
                                                                          const ui::ImagePtr& image);
    void generatePhotoSizes(const ui::ImagePtr& image);

    std::string_view className() const override { return "VYMessageFileImage"; }
    // Needs the thumbnail file and the uploaded address.
    bool pickerToMutableArray(MessagePackValue::Array& frame) const override;
    // Stores the received thumbnail in the upload folder.
    bool disPickerToMessage_fromArray(MessagePackValue::Array& elements) override;
    std::vector<std::string> filesFromFrame() const override;
    std::vector<std::string> filesKept() const override;
    void encodeWithCoder(os::KeyedArchiver& archiver) const override;
    bool initWithCoder(const os::KeyedUnarchiver& unarchiver) override;
    std::shared_ptr<VYMessage> copyWithZone() const override { return copyOf(*this); }
};

}  // namespace halyard
