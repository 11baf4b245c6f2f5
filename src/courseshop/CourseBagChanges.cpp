/*
 * Passes each good answer on as one post to the default notification center; a refused answer
 * posts nothing, so no screen reloads for it.
 */
#include "courseshop/CourseBagChanges.h"

#include "api/ChangeOwners.h"
#include "courseshop/CourseShopNotifications.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

LUMESCA_CHANGE_OWNER(courseBagChanges, "deleteNobuy", CourseBagChanges::heard)

void CourseBagChanges::heard(const ChangeAnswer& answer) {
    // A good reply: "result" 1, else "ret" 0.
    if (answer.isGoodReply()) {
        os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    }
}

}  // namespace lumesca
