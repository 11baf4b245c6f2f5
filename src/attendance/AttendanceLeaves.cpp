#include "attendance/AttendanceLeaves.h"

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

// Both take the child id first.
LUMESCA_CHANGE_OWNER(attendanceLeave, "createAttendance", AttendanceLeaves::heard)
LUMESCA_CHANGE_OWNER(attendanceLeaveCancel, "delAttendance", AttendanceLeaves::heard)

void AttendanceLeaves::heard(const ChangeAnswer& answer) {
    // Taken as the leave page and the calendar read their replies: "result" 1, else "ret" 0.
    if (!answer.isGoodReply()) {
        return;
    }
    os::NotificationCenter::defaultCenter().post(kLeavesChanged, {{"childId", answer.text(0)}});
}

}  // namespace lumesca
