/*
 * Builds a praise record from one JSON object, reading both of its texts through the shared field
 * helper.
 */
#include "classspace/CSPraisedItem.h"

#include "classspace/ClassSpaceRecordFields.h"

namespace lumesca {

CSPraisedItem CSPraisedItem::initWithDic(const nlohmann::json& dictionary) {
    return CSPraisedItem{classspace_fields::text(dictionary, "user_id"),
                         classspace_fields::text(dictionary, "user_name")};
}

}  // namespace lumesca
