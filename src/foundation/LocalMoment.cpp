/*
 * Reads a moment into calendar fields once, then counts days from those fields alone, without
 * asking the calendar again.
 */
#include "foundation/LocalMoment.h"

#include <cmath>

#include "foundation/DeviceCalendar.h"
#include "foundation/LocalTimeUtil.h"

namespace lumesca {

std::optional<LocalMoment> LocalMoment::at(os::Seconds moment) {
    const auto fields = DeviceCalendar::fieldsOf(moment);
    if (!fields) {
        return std::nullopt;
    }
    LocalMoment read;
    read.seconds = moment;
    read.era = fields->era;
    read.year = fields->year;
    read.month = fields->month;
    read.julianDay = fields->julianDay;
    read.weekday = fields->weekday;
    // floor rounds down before 1970 too, so a moment of -0.25 has the fraction 0.75. For
    // 14:30:15.5 the sum is 52215.5.
    read.secondOfDay =
        fields->hour * 3600.0 + fields->minute * 60.0 + fields->second + (moment - std::floor(moment));
    return read;
}

std::optional<LocalMoment> LocalMoment::ofTimeText(std::string_view timeText) {
    const auto moment = LocalTimeUtil::dateFrom(timeText);
    return moment ? at(*moment) : std::nullopt;
}

int32_t LocalMoment::mondayBasedWeekday() const {
    return DeviceCalendar::mondayBasedWeekday(weekday);
}

// Monday 22:00 to Tuesday 21:00 is one calendar day but not a whole one, so 0. The second branch
// mirrors this for an earlier `later`, and swapping the two moments only flips the sign.
int64_t LocalMoment::wholeDaysUntil(const LocalMoment& later) const {
    const int64_t calendarDays = static_cast<int64_t>(later.julianDay) - julianDay;
    if (calendarDays > 0 && later.secondOfDay < secondOfDay) {
        return calendarDays - 1;
    }
    if (calendarDays < 0 && later.secondOfDay > secondOfDay) {
        return calendarDays + 1;
    }
    return calendarDays;
}

}  // namespace lumesca
