/*
 * Copies a member's texts out of a JSON map, the key "id" going to dataId; input that is not a map
 * changes nothing, and selsected stays untouched.
 */
#include "homeschool/ClassroomMemberDTo.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void ClassroomMemberDTo::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    nickName = textForKey(dictionary, "nickName");
    userId = textForKey(dictionary, "userId");
    userRole = textForKey(dictionary, "userRole");
    dataId = textForKey(dictionary, "id");
    avatar = textForKey(dictionary, "avatar");
    phone = textForKey(dictionary, "phone");
}

}  // namespace lumesca
