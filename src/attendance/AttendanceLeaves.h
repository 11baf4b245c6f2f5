#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of a child's leave asked ("createAttendance") or cancelled ("delAttendance"),
// whichever page asked and whether or not that page still shows: a leave the server took posts
// kLeavesChanged, and the attendance pages of that child ask for their month again, so that one asked from a
// leave page left before its answer, or cancelled from a calendar left before it, still shows. The days are
// the server's: nothing is kept here.
namespace AttendanceLeaves {

// The user info's "childId" names the child whose attendance changed.
inline constexpr const char* kLeavesChanged = "AttendanceLeavesChanged";

void heard(const ChangeAnswer& answer);

}  // namespace AttendanceLeaves
}  // namespace lumesca
