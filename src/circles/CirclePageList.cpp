/*
 * Builds the text by which a paged list recognises a row it already shows, with one overload for
 * each row type.
 */
#include "circles/CirclePageList.h"

namespace lumesca {

std::string circleRowId(const std::shared_ptr<CircleSecondModel>& post) {
    return post ? post->topicID : std::string();
}

std::string circleRowId(const TopCircleModel& circle) {
    return circle.topicID;
}

std::string circleRowId(const std::shared_ptr<CommentModel>& comment) {
    return comment ? comment->commentID : std::string();
}

std::string circleRowId(const std::shared_ptr<MyPostModel>& post) {
    // The missing-value text counts as no id; otherwise such posts would all look like one row.
    return post && post->cardID != kMyPostMissingText ? post->cardID : std::string();
}

std::string circleRowId(const std::shared_ptr<MyReplyModel>& reply) {
    if (!reply || reply->replyID == kMyPostMissingText) {
        return std::string();
    }
    // The line breaks keep the parts apart, and an absent time or content counts as empty.
    return reply->replyID + '\n' + reply->replyPulish_time.value_or(std::string()) + '\n' +
           reply->replyContent.value_or(std::string());
}

}  // namespace lumesca
