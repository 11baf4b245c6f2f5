/*
 * Reads a post from JSON and keeps track of how many of its comments to show. iCommentNum is the
 * total the server states and arrCommentList holds the comments it delivered, so the two may
 * differ. iShowCommentNum is the number wanted on screen; shownCommentCount limits it to what the
 * list holds, so callers should use that for indexing.
 */
#include "classspace/CSDynamicItem.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "classspace/ClassSpaceRecordFields.h"
#include "foundation/DataGetters.h"

namespace lumesca {

CSDynamicItem CSDynamicItem::initWithDic(const nlohmann::json& dictionary) {
    using classspace_fields::integer;
    using classspace_fields::text;
    CSDynamicItem post;
    post.strId = text(dictionary, "dynamic_id");
    post.strAvatar = text(dictionary, "avatar");
    post.strName = text(dictionary, "name");
    post.strUserId = text(dictionary, "userid");
    post.strSubject = text(dictionary, "subject");
    post.strTime = text(dictionary, "time");
    post.strContent = text(dictionary, "content");
    post.strTheme = text(dictionary, "theme");
    post.iRole = integer(dictionary, "role");
    post.iContentType = integer(dictionary, "content_type");
    post.iType = integer(dictionary, "type");
    post.iPraisedNum = integer(dictionary, "praisednum");
    post.iCommentNum = integer(dictionary, "commentnum");
    post.iIsPraised = integer(dictionary, "ispriased");
    if (const auto* images = dtoArrayInPlaceForKey(dictionary, "imagelist")) {
        for (const auto& image : *images) {
            // An entry without a usable path is skipped, so positions in arrImageList may not
            // match those in "imagelist".
            if (auto path = dtoStringForKey(image, "i_image")) {
                post.arrImageList.push_back(std::move(*path));
            }
        }
    }
    if (const auto* praisers = dtoArrayInPlaceForKey(dictionary, "praisedlist")) {
        for (const auto& praiser : *praisers) {
            post.arrPraisedList.push_back(CSPraisedItem::initWithDic(praiser));
        }
    }
    if (const auto* comments = dtoArrayInPlaceForKey(dictionary, "commentlist")) {
        for (const auto& comment : *comments) {
            post.arrCommentList.push_back(CSCommentItem::initWithDic(comment));
        }
    }
    // The stated total decides which case applies, but a short list is counted by what arrived. If
    // the limit were 5, a total of 3 with 2 delivered would give 2, and a total of 12 would give
    // 5.
    post.iShowCommentNum = post.iCommentNum < kInlineCommentLimit
                               ? static_cast<std::int64_t>(post.arrCommentList.size())
                               : kInlineCommentLimit;
    return post;
}

void CSDynamicItem::collapseComments() {
    // Comes to the smaller of the total and the limit. The total may exceed the comments held,
    // which shownCommentCount evens out.
    iShowCommentNum = iCommentNum <= kInlineCommentLimit - 1 ? iCommentNum : kInlineCommentLimit;
}

bool CSDynamicItem::removeComment(const std::string& commentId) {
    const auto found = std::find_if(arrCommentList.begin(), arrCommentList.end(),
                                    [&commentId](const CSCommentItem& comment) {
                                        // An empty id matches nothing; otherwise it would delete
                                        // the first comment that came without an id.
                                        return !commentId.empty() && comment.strCommentId == commentId;
                                    });
    if (found == arrCommentList.end()) {
        return false;
    }
    arrCommentList.erase(found);
    const auto remaining = static_cast<std::int64_t>(arrCommentList.size());
    // With the limit or more left, the number stays as it was, so an expanded list remains
    // expanded. If the limit were 5 and all 8 comments were shown, removing one leaves 8 here and
    // shownCommentCount returns 7.
    if (remaining < kInlineCommentLimit) {
        iShowCommentNum = remaining;
    }
    // The total can be lower than the number of comments delivered, so it is kept from going below
    // zero.
    iCommentNum = std::max<std::int64_t>(0, iCommentNum - 1);
    return true;
}

std::size_t CSDynamicItem::shownCommentCount() const {
    // Zero and negative numbers are handled before the cast, since a negative one would become a
    // huge size_t and show the whole list.
    return iShowCommentNum <= 0 ? 0 : std::min(static_cast<std::size_t>(iShowCommentNum), arrCommentList.size());
}

}  // namespace lumesca
