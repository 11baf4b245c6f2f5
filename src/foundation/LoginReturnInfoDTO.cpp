/*
 * Copies a login reply into text fields, one key per field, through the inherited `textForKey`.
 */
#include "foundation/LoginReturnInfoDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void LoginReturnInfoDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    // A reply that is not an object leaves the fields as they were, so a reused instance keeps its
    // earlier values.
    if (!dictionary.is_object()) {
        return;
    }
    userId = textForKey(dictionary, "userId");
    userName = textForKey(dictionary, "userName");
    orgin = textForKey(dictionary, "orgin");
    avatar = textForKey(dictionary, "avatar");
    userType = textForKey(dictionary, "userType");
    token = textForKey(dictionary, "token");
    replyName = textForKey(dictionary, "replyName");
    creditScore = textForKey(dictionary, "creditScore");
    creditScoreEndtime = textForKey(dictionary, "creditScoreEndtime");
    isSign = textForKey(dictionary, "isSign");
    isChat = textForKey(dictionary, "isChat");
}

}  // namespace lumesca
