/*
 * Fills a comment record from one reply map; every field is assigned on each call, so a reused
 * record keeps no text from the map before.
 */
#include "foundation/CommentEntity.h"

#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"

namespace lumesca {

void CommentEntity::setEntityWithDict(const nlohmann::json& dictionary) {
    msgcontent = stringForKey(dictionary, "msgcontent");
    msgid = stringForKey(dictionary, "msgid");
    createuser_name = stringForKey(dictionary, "createuser_name");
    createuser_id = stringForKey(dictionary, "createuser_id");
    createuser_avatar = stringForKey(dictionary, "createuser_avatar");
    imgurl = stringForKey(dictionary, "imgurl");
    msgtime = stringForKey(dictionary, "craatetime");
}

}  // namespace lumesca
