/*
 * Builds a comment from one JSON object, with its replies in the order received; without an
 * "ocommentlist" array the reply list stays empty.
 */
#include "classspace/CSCommentItem.h"

#include <nlohmann/json.hpp>

#include "classspace/ClassSpaceRecordFields.h"
#include "foundation/DataGetters.h"

namespace lumesca {

CSCommentItem CSCommentItem::initWithDic(const nlohmann::json& dictionary) {
    using classspace_fields::text;
    // The values are matched to the members by position, so reordering the struct's strings would
    // silently swap them.
    CSCommentItem comment{text(dictionary, "user_id"), text(dictionary, "user_name"), text(dictionary, "c_id"),
                          text(dictionary, "content"), {}};
    if (const auto* replies = dtoArrayInPlaceForKey(dictionary, "ocommentlist")) {
        for (const auto& reply : *replies) {
            comment.arrOCommentList.push_back(CSReplyItem::initWithDic(reply));
        }
    }
    return comment;
}

}  // namespace lumesca
