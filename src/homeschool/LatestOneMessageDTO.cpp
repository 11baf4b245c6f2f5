/*
 * Decodes a map into five text fields by key. A map overwrites them all, while any other value
 * returns early and leaves what was there before.
 */
#include "homeschool/LatestOneMessageDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void LatestOneMessageDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    smsMessageType = textForKey(dictionary, "smsMessageType");
    messageId = textForKey(dictionary, "messageId");
    messageContent = textForKey(dictionary, "messageContent");
    sendTime = textForKey(dictionary, "sendTime");
    readFlag = textForKey(dictionary, "readFlag");
}

}  // namespace lumesca
