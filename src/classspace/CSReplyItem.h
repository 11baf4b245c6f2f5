#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One reply under a comment of a class-space post, shown as "<replier>回复<replied-to>:<text>".
struct CSReplyItem {
    static CSReplyItem initWithDic(const nlohmann::json& dictionary);

    std::string strOCommentId;     // the comment replied to
    std::string strOUserId;        // the user replied to
    std::string strOUserName;
    std::string strReplyId;        // this reply
    std::string strReplyUserId;    // the user who replied
    std::string strReplyUserName;
    std::string strReplyContent;   // text with emoji codes
};

}  // namespace lumesca
