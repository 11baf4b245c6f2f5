#include "classspace/ClassDiscussionChanges.h"

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "classspace/ADTDiscussMsg.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

// The two take the class id first; a voice discussion names it fourth, after its file name, user and quote.
LUMESCA_CHANGE_OWNER(classDiscussion, "adddiscuss",
                     [](const ChangeAnswer& answer) { ClassDiscussionChanges::heardAddition(answer, 0); })
LUMESCA_CHANGE_OWNER(classDiscussionComment, "adddiscusscomment",
                     [](const ChangeAnswer& answer) { ClassDiscussionChanges::heardAddition(answer, 0); })
LUMESCA_CHANGE_OWNER(classDiscussionVoice, "adddiscussfile",
                     [](const ChangeAnswer& answer) { ClassDiscussionChanges::heardAddition(answer, 3); })
// (discussion id, type)
LUMESCA_CHANGE_OWNER(classDiscussionPraise, "praisediscuss", ClassDiscussionChanges::heardPraise)
// (discussion id)
LUMESCA_CHANGE_OWNER(classDiscussionDeletion, "deletediscuss", ClassDiscussionChanges::heardDeletion)

// Every answer is taken as the pages read theirs: "result" 1, else "ret" 0.

void ClassDiscussionChanges::heardAddition(const ChangeAnswer& answer, std::size_t classArgument) {
    const std::string classId = answer.text(classArgument);
    if (!answer.isGoodReply() || classId.empty()) {
        return;
    }
    os::NotificationCenter::defaultCenter().post(kDiscussionsChanged, {{"classId", classId}});
}

void ClassDiscussionChanges::heardPraise(const ChangeAnswer& answer) {
    const std::string discussionId = answer.text(0);
    if (!answer.isGoodReply() || discussionId.empty()) {
        return;
    }
    os::NotificationCenter::defaultCenter().post(
        kDiscussionPraised, {{"discussionId", discussionId}, {"praised", answer.text(1) == kPraiseType}});
}

void ClassDiscussionChanges::heardDeletion(const ChangeAnswer& answer) {
    // The host answers a deletion without a code: it was taken unless a code says refused.
    const std::string discussionId = answer.text(0);
    if (!answer.isUnrefusedReply() || discussionId.empty()) {
        return;
    }
    os::NotificationCenter::defaultCenter().post(kDiscussionDeleted, {{"discussionId", discussionId}});
}

void ClassDiscussionChanges::takePraise(ADTDiscussMsg& message, bool praised) {
    if ((message.m_IsPraise != 0) != praised) {
        message.m_IsPraise = praised ? 1 : 0;
        message.m_PraiseCount += praised ? 1 : -1;
    }
}

}  // namespace lumesca
