/*
 * Reads five text fields from a JSON object with textForKey; for any other JSON value it returns
 * first and keeps what the fields held.
 */
#include "homeschool/MessageMemberDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void MessageMemberDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    userId = textForKey(dictionary, "userId");
    userName = textForKey(dictionary, "userName");
    picture = textForKey(dictionary, "picture");
    phone = textForKey(dictionary, "phone");
    flag = textForKey(dictionary, "flag");
}

}  // namespace lumesca
