/*
 * Copies an attachment's three texts out of a map; for any other value it returns before touching
 * them, so earlier values remain.
 */
#include "homeschool/MessageDetailMsgAttachmentHomeAndSchoolDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void MessageDetailMsgAttachmentHomeAndSchoolDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    attachmentType = textForKey(dictionary, "attachmentType");
    attachmentUrl = textForKey(dictionary, "attachmentUrl");
    voiceTime = textForKey(dictionary, "voiceTime");
}

}  // namespace lumesca
