/*
 * Turns good replies to three kinds of change request into kCardsChanged posts on the default
 * notification center. The LUMESCA_CHANGE_OWNER lines tie each request name to its handler, which
 * reads the answer's texts by position, in the order noted above its line.
 */
#include "circles/CircleCardChanges.h"

#include <string>

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {
namespace {

void announceCardChange(const char* change, const std::string& cardId) {
    // Without an id a listener could not tell which post changed, so nothing goes out.
    if (!cardId.empty()) {
        os::NotificationCenter::defaultCenter().post(CircleCardChanges::kCardsChanged,
                                                     {{"cardId", cardId}, {"change", change}});
    }
}

}  // namespace

// (circle id, pictures, title, content)
LUMESCA_CHANGE_OWNER(circlePost, "pushCard", CircleCardChanges::heardPost)
// (post id, content)
LUMESCA_CHANGE_OWNER(circleComment, "pushComment", CircleCardChanges::heardComment)
// (post or comment id, state)
LUMESCA_CHANGE_OWNER(circlePraise, "pushZan", CircleCardChanges::heardPraise)

void CircleCardChanges::heardPost(const ChangeAnswer& answer) {
    const std::string circleId = answer.text(0);
    if (answer.isGoodReply() && !circleId.empty()) {
        os::NotificationCenter::defaultCenter().post(kCardsChanged, {{"topicId", circleId}});
    }
}

void CircleCardChanges::heardComment(const ChangeAnswer& answer) {
    if (answer.isGoodReply()) {
        announceCardChange(kCommentChange, answer.text(0));
    }
}

void CircleCardChanges::heardPraise(const ChangeAnswer& answer) {
    // State "1" sends the post id at place 0 on; with another state that id may be a comment's.
    if (answer.isGoodReply() && answer.text(1) == kPostPraise) {
        announceCardChange(kPraiseChange, answer.text(0));
    }
}

}  // namespace lumesca
