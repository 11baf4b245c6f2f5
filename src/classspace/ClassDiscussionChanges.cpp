#include "classspace/ClassDiscussionChanges.h"

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

// Both take the class id first.
LUMESCA_CHANGE_OWNER(classDiscussion, "adddiscuss", ClassDiscussionChanges::heard)
LUMESCA_CHANGE_OWNER(classDiscussionComment, "adddiscusscomment", ClassDiscussionChanges::heard)

void ClassDiscussionChanges::heard(const ChangeAnswer& answer) {
    // Taken as the composer and the comment page read their replies: "result" 1, else "ret" 0.
    if (!answer.isGoodReply() || answer.text(0).empty()) {
        return;
    }
    os::NotificationCenter::defaultCenter().post(kDiscussionsChanged, {{"classId", answer.text(0)}});
}

}  // namespace lumesca
