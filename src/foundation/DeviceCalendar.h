#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/Clock.h"

// Calendar arithmetic in the device's current calendar, time zone and locale (os::Device; ICU calendars
// are mutable, so each thread keeps its own). For foundation's sources only.
namespace lumesca::DeviceCalendar {

struct Fields {
    int32_t era = 0;
    int32_t year = 0;
    int32_t month = 0;  // 1 to 12
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t weekday = 0;  // 1 Sunday to 7 Saturday
    int32_t weekOfMonth = 0;
    int32_t weekOfYear = 0;
    int32_t yearForWeekOfYear = 0;
    int32_t julianDay = 0;  // the local calendar day, counted continuously: differences are calendar days
};

std::optional<Fields> fieldsOf(os::Seconds moment);

// Monday 1 to Sunday 7, from a weekday counted 1 Sunday to 7 Saturday.
int32_t mondayBasedWeekday(int32_t weekday);

// Calendar steps: the same time of day, the day of the month kept where the target month has it and
// otherwise the month's last day (31 January plus one month is 28 or 29 February).
std::optional<os::Seconds> addingDays(os::Seconds moment, int32_t days);
std::optional<os::Seconds> addingMonths(os::Seconds moment, int32_t months);
std::optional<os::Seconds> addingYears(os::Seconds moment, int32_t years);

// Whole days elapsed from `from` to `to` in the Gregorian calendar (negative when `to` is earlier).
std::optional<int64_t> wholeDaysBetween(os::Seconds from, os::Seconds to);

}  // namespace lumesca::DeviceCalendar
