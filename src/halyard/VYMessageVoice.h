#pragma once

#include "halyard/VYMessage.h"

namespace halyard {

// A voice note: an Ogg Opus file in the user's Documents folder, named "upload/...".
class VYMessageVoice : public VYMessage {
  public:
    std::optional<std::string> fileName;  // relative to Documents
    std::int32_t duration = 0;            // whole seconds
    std::optional<std::string> path;      // the file's full path
    bool isPlayed = false;

    static std::shared_ptr<VYMessageVoice> init();
    // The sender's own voice counts as played.
    static std::shared_ptr<VYMessageVoice> initWithChatType_ToId_filename_duration(std::int32_t chatType,
                                                                                   std::string toId,
                                                                                   std::string fileName,
                                                                                   std::int32_t duration);

    std::string_view className() const override { return "VYMessageVoice"; }
    // Carries the whole file; no frame when it cannot be read.
    bool pickerToMutableArray(MessagePackValue::Array& frame) const override;
    // Stores the received file in Documents/upload.
    bool disPickerToMessage_fromArray(MessagePackValue::Array& elements) override;
    std::vector<std::string> filesFromFrame() const override;
    void encodeWithCoder(os::KeyedArchiver& archiver) const override;
    bool initWithCoder(const os::KeyedUnarchiver& unarchiver) override;
    std::shared_ptr<VYMessage> copyWithZone() const override { return copyOf(*this); }
};

}  // namespace halyard
