#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "classspace/CSCommentItem.h"
#include "classspace/CSReplyItem.h"

namespace lumesca {

// The user's name as the class knows it: her own contact row, else the name she logged in with.
std::string classSpaceOwnName();

// A comment the server has just taken from the user, as the class space shows it until a page carries it:
// her id and name, the id the server's reply gave it ("comment_id") and the text.
CSCommentItem classSpaceOwnComment(const std::string& text, const nlohmann::json& reply);

// The same for a reply to `replied`.
CSReplyItem classSpaceOwnReply(const CSCommentItem& replied, const std::string& text, const nlohmann::json& reply);

}  // namespace lumesca
