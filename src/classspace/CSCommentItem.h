#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "classspace/CSReplyItem.h"

namespace lumesca {

// One comment on a class-space post, with the replies under it.
struct CSCommentItem {
    static CSCommentItem initWithDic(const nlohmann::json& dictionary);

    std::string strUserId;
    std::string strUserName;
    std::string strCommentId;  // the target id when replying to this comment
    std::string strContent;    // text with emoji codes
    std::vector<CSReplyItem> arrOCommentList;
};

}  // namespace lumesca
