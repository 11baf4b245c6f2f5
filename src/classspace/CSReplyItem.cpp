/*
 * Builds a reply record from one JSON object; the values are positional, so their order has to
 * match the field order of CSReplyItem.
 */
#include "classspace/CSReplyItem.h"

#include "classspace/ClassSpaceRecordFields.h"

namespace lumesca {

CSReplyItem CSReplyItem::initWithDic(const nlohmann::json& dictionary) {
    using classspace_fields::text;
    return CSReplyItem{text(dictionary, "oc_id"),   text(dictionary, "ouser_id"),  text(dictionary, "ouser_name"),
                       text(dictionary, "c_id"),    text(dictionary, "user_id"),   text(dictionary, "user_name"),
                       text(dictionary, "content")};
}

}  // namespace lumesca
