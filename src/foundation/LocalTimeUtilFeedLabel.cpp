/*
 * Turns a time text into the short label of a feed row. The text is parsed, compared once with the
 * clock, then split into calendar fields, and the checks run from nearest to farthest: same day,
 * more than six days, current week, current month, full date. Their order matters, because later
 * branches rely on what earlier ones ruled out.
 */
#include "foundation/DateFormatting.h"
#include "foundation/DeviceCalendar.h"
#include "foundation/LocalTimeUtil.h"

namespace lumesca {

std::string LocalTimeUtil::getFinalTime(std::string_view timeText) {
    const auto then = dateFrom(timeText);
    if (!then) {
        return {};
    }
    const os::Seconds now = os::now();
    if (*then >= now) {
        return "刚刚";
    }
    const auto row = DeviceCalendar::fieldsOf(*then);
    const auto today = DeviceCalendar::fieldsOf(now);
    if (!row || !today) {
        return {};
    }
    // Julian days count calendar days rather than 24-hour spans: 23:50 seen at 00:10 is already
    // one day apart.
    const int64_t days = today->julianDay - row->julianDay;
    const bool sameYear = row->era == today->era && row->year == today->year;
    const bool sameMonth = sameYear && row->month == today->month;

    if (days == 0) {
        // Hours win over minutes: 10:59 seen at 11:01 is "1小时前".
        const int64_t hours = today->hour - row->hour;
        const int64_t minutes = today->minute - row->minute;
        if (hours > 0) {
            return std::to_string(hours) + "小时前";
        }
        if (minutes > 0) {
            return std::to_string(minutes) + "分钟前";
        }
        return "刚刚";
    }
    if (days > 6) {
        if (sameMonth) {
            return std::to_string(days) + "天前";
        }
        return DateFormatting::format(*then, sameYear ? "yyyy-MM-dd HH:mm" : "yyyy年");
    }
    // Within the current week, counted from Monday: the row's weekday number.
    const int64_t rowWeekday = DeviceCalendar::mondayBasedWeekday(today->weekday) - days;
    // On a Wednesday (3), a row two days old gives 1, Monday; four days old gives -1, so last
    // week.
    if (rowWeekday > 0) {
        return "周" + std::to_string(rowWeekday);
    }
    if (sameMonth) {
        return std::to_string(days) + "天前";
    }
    return DateFormatting::format(*then, "yyyy-MM-dd HH:mm");
}

}  // namespace lumesca
