#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/Clock.h"

// Parsing, formatting, arithmetic and comparison of dates (moments in seconds since 1970, os::Seconds).
// Patterns are Unicode date patterns; unless a locale is given, "zh_Hans_CN" fixes the Gregorian calendar
// and Chinese weekday names. Everything uses the device's time zone and may run on any thread.
namespace lumesca::DateExtensions {

inline constexpr std::string_view kChineseLocale = "zh_Hans_CN";
inline constexpr std::string_view kDateTimePattern = "yyyy-MM-dd HH:mm:ss";

// Fields that comparisons may ignore: each set bit resets one field to its base value.
enum DateIgnoreOption : unsigned {
    DateIgnoreYear = 1,     // to 1970
    DateIgnoreMonth = 2,    // to 1
    DateIgnoreDay = 4,      // to 1
    DateIgnoreHour = 8,     // to 0
    DateIgnoreMinute = 16,  // to 0
    DateIgnoreSecond = 32,  // to 0
};

// Parsing: nothing when the text does not fit the pattern or names no real time.
std::optional<os::Seconds> dateWithString_format_locale(std::string_view text, std::string_view format,
                                                        std::string_view locale);
std::optional<os::Seconds> dateWithString_format(std::string_view text, std::string_view format);
std::optional<os::Seconds> dateWithString(std::string_view text);
std::optional<os::Seconds> dateWithString_locale(std::string_view text, std::string_view locale);
std::optional<os::Seconds> dateWithDateString(std::string_view text);
std::optional<os::Seconds> dateWithTimeString(std::string_view text);
// RFC 1123, RFC 850 or asctime text, read as GMT whatever the device's time zone.
std::optional<os::Seconds> dateFromRFC1123(std::string_view text);

// Formatting.
std::string stringWithFormat_locale(os::Seconds date, std::string_view format, std::string_view locale);
std::string stringWithFormat(os::Seconds date, std::string_view format);
std::string string(os::Seconds date);
std::string stringWithLocale(os::Seconds date, std::string_view locale);
std::string dateString(os::Seconds date);
std::string timeString(os::Seconds date);
std::string weekString(os::Seconds date);
std::string YMDString(os::Seconds date);   // 2016年3月2日
std::string YMDWString(os::Seconds date);  // 2016年3月2日 星期三
std::string MDWString(os::Seconds date);   // 3月2日 星期三
// "Thu, 01 Jan 1970 00:00:00 GMT".
std::optional<std::string> rfc1123String(os::Seconds date);
// "刚刚" within the hour (and for future dates), "N小时前" within the day, "N天前" within eight days,
// else the date as "yyyy-MM-dd".
std::string friendDateString(os::Seconds date);

// Fixed-length steps.
os::Seconds dateByAddingMinutes(os::Seconds date, int64_t minutes);
os::Seconds dateByAddingHours(os::Seconds date, int64_t hours);
os::Seconds dateByAddingDays(os::Seconds date, int64_t days);
// Calendar steps keeping the time of day; a day the target month lacks becomes its last day.
std::optional<os::Seconds> dateByAddingMonths(os::Seconds date, int32_t months);
std::optional<os::Seconds> dateByAddingYears(os::Seconds date, int32_t years);

// One field of the date's "yyyy-MM-dd HH:mm:ss" text replaced; nothing when that names no real time.
std::optional<os::Seconds> dateBySetYear(os::Seconds date, int64_t year);
std::optional<os::Seconds> dateBySetMonth(os::Seconds date, int64_t month);
std::optional<os::Seconds> dateBySetDay(os::Seconds date, int64_t day);
std::optional<os::Seconds> dateBySetHour(os::Seconds date, int64_t hour);
std::optional<os::Seconds> dateBySetMinute(os::Seconds date, int64_t minute);
std::optional<os::Seconds> dateBySetSecond(os::Seconds date, int64_t second);

// Whole-day moves keeping the time of day: the Sunday and Saturday of the week, the first and last day
// of the month and of the year.
os::Seconds dateOfWeekStart(os::Seconds date);
os::Seconds dateOfWeekEnd(os::Seconds date);
os::Seconds dateOfMonthStart(os::Seconds date);
os::Seconds dateOfMonthEnd(os::Seconds date);
os::Seconds dateOfYearStart(os::Seconds date);
os::Seconds dateOfYearEnd(os::Seconds date);

// Whole days from `date` to `other` in the Gregorian calendar, negative when `other` is earlier.
int64_t distanceInDaysToDate(os::Seconds date, os::Seconds other);
// Whether `date` lies between the two, ends included, in either order (whole seconds).
bool isBetween_date2(os::Seconds date, os::Seconds first, os::Seconds second);
// The date with the fields of `options` reset at once; the date itself for no options. Nothing when the
// result names no real time (the year reset alone on 29 February).
std::optional<os::Seconds> dateByIgnoreOption(os::Seconds date, unsigned options);
bool isBetween_date2_ignore(os::Seconds date, os::Seconds first, os::Seconds second, unsigned options);
// Unordered when either side has no such date.
std::partial_ordering compare_ignore(os::Seconds date, os::Seconds other, unsigned options);
bool isEqualToDate_ignore(os::Seconds date, os::Seconds other, unsigned options);
bool isWeekend(os::Seconds date);
bool isWorkday(os::Seconds date);

// Calendar components of the device's current calendar; weekdays run from 1 (Sunday) to 7 (Saturday).
int64_t era(os::Seconds date);
int64_t year(os::Seconds date);
int64_t month(os::Seconds date);
int64_t day(os::Seconds date);
int64_t hour(os::Seconds date);
int64_t minute(os::Seconds date);
int64_t second(os::Seconds date);
int64_t week(os::Seconds date);
int64_t weekday(os::Seconds date);
int64_t quarter(os::Seconds date);
int64_t weekOfMonth(os::Seconds date);
int64_t weekOfYear(os::Seconds date);
int64_t yearForWeekOfYear(os::Seconds date);
int64_t nthDayOfWeek(os::Seconds date);
int64_t nthDayOfMonth(os::Seconds date);
int64_t nthDayOfYear(os::Seconds date);
int64_t nthWeekOfMonth(os::Seconds date);
int64_t nthWeekOfYear(os::Seconds date);
int64_t nthSeason(os::Seconds date);
bool isLeapYear(os::Seconds date);
int64_t daysOfMonth(os::Seconds date);
int64_t daysOfYear(os::Seconds date);

}  // namespace lumesca::DateExtensions
