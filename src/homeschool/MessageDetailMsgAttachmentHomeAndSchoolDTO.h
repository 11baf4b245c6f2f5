#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One attachment of a message detail: a photo or a voice note. Every field is the empty text when the
// reply has no value for it.
class MessageDetailMsgAttachmentHomeAndSchoolDTO : public DataBaseModel {
  public:
    static constexpr const char* kPhotoType = "0";

    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    // Exactly "0" (also the number 0); every other type, none included, is a voice note.
    bool isPhoto() const { return attachmentType == kPhotoType; }

    std::string attachmentType;  // "attachmentType"
    std::string attachmentUrl;   // "attachmentUrl": the photo, or the Speex-in-Ogg voice note
    std::string voiceTime;       // "voiceTime": whole seconds, as text
};

}  // namespace lumesca
