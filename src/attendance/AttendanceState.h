#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

// What a day's attendance code means, for the calendar marks and the detail row alike. Both read the codes
// through this one table: the detail row's reading, which the records bear out (a reason and a cancel
// offer come with "2"). Should the server prove otherwise, this table is the one place to change.
enum class AttendanceState { OnTime, Leave, Absent };

// "1" on time, "2" leave, "3" absent; anything else means nothing.
std::optional<AttendanceState> attendanceStateForCode(std::string_view code);

// The calendar's mark of a day in that state: on time and absent only once the day has begun, leave on any
// day. The empty text: no mark.
std::string attendanceMarkImageName(std::optional<AttendanceState> state, bool dayIsAhead);

}  // namespace lumesca
