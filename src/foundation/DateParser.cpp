/*
 * Answers small questions about dates by comparing seconds or calendar days, leaving texts and
 * calendar fields to the sibling helpers.
 */
#include "foundation/DateParser.h"

#include <cmath>

#include "foundation/DateExtensions.h"
#include "foundation/DateFormatting.h"
#include "foundation/DeviceCalendar.h"

namespace lumesca::DateParser {

bool laterThan2000(os::Seconds date) {
    const auto start = DateExtensions::dateWithString("2000-01-01 00:00:00");
    return start && date > *start;
}

std::string timestamp(os::Seconds date) {
    return DateFormatting::format(date, DateExtensions::kDateTimePattern);
}

os::Seconds dateWithUTC8() {
    return os::now() + 8 * 3600.0;
}

bool isToday(os::Seconds date) {
    const auto day = DeviceCalendar::fieldsOf(date);
    const auto today = DeviceCalendar::fieldsOf(os::now());
    // One running day number settles it without comparing year and month; a failed field lookup on
    // either side gives false.
    return day && today && day->julianDay == today->julianDay;
}

bool isBetweenDate_andAnotherDate(os::Seconds date, os::Seconds first, os::Seconds second) {
    return (first < date && date < second) || (second < date && date < first);
}

bool lc_greaterThanToday(os::Seconds date) {
    // Truncation drops the fraction: 0.9 seconds ahead becomes 0 and gives false.
    return std::trunc(date - os::now()) > 0;
}

}  // namespace lumesca::DateParser
