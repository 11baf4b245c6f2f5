/*
 * Turns a day's attendance code into a state and the state into the name of its calendar mark.
 */
#include "attendance/AttendanceState.h"

namespace lumesca {

std::optional<AttendanceState> attendanceStateForCode(std::string_view code) {
    if (code == "1") {
        return AttendanceState::OnTime;
    }
    if (code == "2") {
        return AttendanceState::Leave;
    }
    if (code == "3") {
        return AttendanceState::Absent;
    }
    // The empty text ends here too; callers pass it for a day without a record.
    return std::nullopt;
}

std::string attendanceMarkImageName(std::optional<AttendanceState> state, bool dayIsAhead) {
    if (!state) {
        return {};
    }
    switch (*state) {
        case AttendanceState::Leave:
            return "attendance_leave_future_parent_image";
        case AttendanceState::OnTime:
            // An on-time record for tomorrow gives no name, while a leave for tomorrow keeps its
            // mark.
            return dayIsAhead ? std::string() : "attendance_normal_parent_image";
        case AttendanceState::Absent:
            return dayIsAhead ? std::string() : "attendance_leave_absenteeism_parent_image";
    }
    return {};
}

}  // namespace lumesca
