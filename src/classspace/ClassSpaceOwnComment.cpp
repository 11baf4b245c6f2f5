/*
 * Builds the comment and reply records for what the logged-in user has just sent, joining the
 * typed text, her login identity and the id found in the server's reply. Both builders take the
 * displayed name from the same lookup, so a comment and a reply name her alike.
 */
#include "classspace/ClassSpaceOwnComment.h"

#include <nlohmann/json.hpp>

#include "foundation/ADTIMContacter.h"
#include "foundation/DataGetters.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"

namespace lumesca {

std::string classSpaceOwnName() {
    // Contacts are kept under the chat address: the application code, an underscore and the user id.
    const auto own = sqliteADO::queryChaterWithUserId("1034_" + LoginUserUtil::userId());
    // A missing contact row and a row with an empty name both fall through to the login name;
    // without that either, the result is empty.
    return own && !own->m_strName.empty() ? own->m_strName : LoginUserUtil::nameOfCurrentLoginer().value_or("");
}

CSCommentItem classSpaceOwnComment(const std::string& text, const nlohmann::json& reply) {
    CSCommentItem comment;
    comment.strUserId = LoginUserUtil::userId();
    comment.strUserName = classSpaceOwnName();
    comment.strCommentId = dtoStringForKey(reply, "comment_id").value_or("");
    comment.strContent = text;
    return comment;
}

CSReplyItem classSpaceOwnReply(const CSCommentItem& replied, const std::string& text, const nlohmann::json& reply) {
    CSReplyItem answer;
    answer.strOCommentId = replied.strCommentId;
    answer.strOUserId = replied.strUserId;
    answer.strOUserName = replied.strUserName;
    answer.strReplyId = dtoStringForKey(reply, "comment_id").value_or("");
    answer.strReplyUserId = LoginUserUtil::userId();
    answer.strReplyUserName = classSpaceOwnName();
    answer.strReplyContent = text;
    return answer;
}

}  // namespace lumesca
