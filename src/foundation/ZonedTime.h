#pragma once

#include <string>
#include <string_view>

namespace lumesca {

// A wall-clock reading on the Gregorian calendar.
struct CivilTime {
    int year = 1970;
    unsigned month = 1;  // 1-12
    unsigned day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// What a clock in the time zone `timeZoneId` shows at `moment` (seconds since 1970-01-01 UTC). The
// Gregorian calendar is used whatever the device's calendar, because servers read these digits. An unknown
// zone reads as UTC.
CivilTime civilTime(double moment, std::string_view timeZoneId);

// The device's time zone id, such as "Asia/Shanghai".
std::string deviceTimeZoneId();

}  // namespace lumesca
