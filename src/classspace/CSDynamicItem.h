#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "classspace/CSCommentItem.h"
#include "classspace/CSPraisedItem.h"

namespace lumesca {

// One post of a class feed as a list reply carries it.
struct CSDynamicItem {
    static constexpr std::int64_t kInlineCommentLimit = 5;
    static constexpr std::int64_t kVoiceContent = 3;
    static constexpr std::int64_t kNotPraised = -1;

    // Lists are never absent; "imagelist" entries without an "i_image" text are skipped.
    static CSDynamicItem initWithDic(const nlohmann::json& dictionary);

    // The collapse rule: every comment up to four, else five.
    void collapseComments();
    // How many of the carried comments can be shown: `iShowCommentNum`, which the server's count may push
    // past what the reply actually carries, never reads beyond `arrCommentList`.
    std::size_t shownCommentCount() const;
    // The server deleted the comment: it leaves the carried comments, the count drops by one, and while four
    // or fewer remain all of them show. False, and nothing changes, when the post does not carry it.
    bool removeComment(const std::string& commentId);
    bool isPraised() const { return iIsPraised != kNotPraised; }

    std::string strId;  // also the feed's paging cursor
    std::string strAvatar;
    std::string strName;
    std::string strUserId;
    std::int64_t iRole = 0;
    std::string strSubject;
    std::string strTime;     // "yyyy-MM-dd HH:mm:ss"
    std::string strContent;  // text with emoji codes, or the voice file's path
    std::int64_t iContentType = 0;
    std::int64_t iType = 0;  // 4: image paths on the class-space media server
    std::string strTheme;
    std::int64_t iPraisedNum = 0;
    std::int64_t iCommentNum = 0;
    std::int64_t iIsPraised = 0;  // 0 praised, -1 not
    std::vector<std::string> arrImageList;
    std::vector<CSPraisedItem> arrPraisedList;
    std::vector<CSCommentItem> arrCommentList;
    std::int64_t iShowCommentNum = 0;
};

}  // namespace lumesca
