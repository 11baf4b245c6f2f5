/*
 * Copies one vote option out of a JSON object into its fields; anything but an object leaves them
 * as they were, and userList is emptied before the new list is decoded.
 */
#include "homeschool/MessageDetailVoteJsonHomeAndSchoolDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void MessageDetailVoteJsonHomeAndSchoolDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    voteOption = textForKey(dictionary, "voteOption");
    voteContent = textForKey(dictionary, "voteContent");
    voteNum = textForKey(dictionary, "voteNum");
    messageId = textForKey(dictionary, "messageId");
    userList.clear();
    decodeList(dictionary, "userList", userList);
}

}  // namespace lumesca
