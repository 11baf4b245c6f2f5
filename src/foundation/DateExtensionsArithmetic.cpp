/*
 * Moves, edits and compares dates. Minutes, hours and days are added as fixed numbers of seconds,
 * months and years go through DeviceCalendar, and a single field is set by overwriting its
 * characters in the formatted text and parsing that again. The week, month and year edges are day
 * steps computed from the component getters. The comparisons that ignore fields first reduce every
 * date by the same text editing, then compare the results.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "foundation/DateExtensions.h"
#include "foundation/DeviceCalendar.h"

namespace lumesca::DateExtensions {
namespace {

constexpr os::Seconds kDay = 86400.0;

// Character positions of the fields in a "yyyy-MM-dd HH:mm:ss" text.
struct TextField {
    std::size_t start;
    std::size_t width;
};
constexpr TextField kYearField{0, 4};
// In "2016-03-02 10:20:30" characters 5 and 6 are "03"; the separators at 4, 7, 10, 13 and 16
// belong to no field.
constexpr TextField kMonthField{5, 2};
constexpr TextField kDayField{8, 2};
constexpr TextField kHourField{11, 2};
constexpr TextField kMinuteField{14, 2};
constexpr TextField kSecondField{17, 2};

std::string zeroPadded(int64_t value, std::size_t width) {
    char digits[32];
    // The width is a minimum and counts the sign: with width 2, 7 gives "07", -5 gives "-5" and
    // 123 gives "123". A 64-bit value needs at most 20 characters, so the buffer holds it.
    const int length = std::snprintf(digits, sizeof digits, "%0*lld", static_cast<int>(width),
                                     static_cast<long long>(value));
    // snprintf answers a negative length on an error, which becomes an empty text here.
    return std::string(digits, static_cast<std::size_t>(std::max(length, 0)));
}

// A value wider than its field shifts the rest of the text, which then no longer parses.
void replaceField(std::string& text, TextField field, int64_t value) {
    // std::string::replace throws when the start lies beyond the end, so a text too short for the
    // field stays as it is.
    if (text.size() >= field.start + field.width) {
        text.replace(field.start, field.width, zeroPadded(value, field.width));
    }
}

std::optional<os::Seconds> withField(os::Seconds date, TextField field, int64_t value) {
    // This calls the formatter DateExtensions::string, not std::string. Its pattern has no
    // fraction of a second, so the result has none either.
    std::string text = string(date);
    replaceField(text, field, value);
    return dateWithString(text);
}

int64_t wholeSeconds(os::Seconds moment) {
    return static_cast<int64_t>(std::trunc(moment));
}

}  // namespace

os::Seconds dateByAddingMinutes(os::Seconds date, int64_t minutes) {
    return date + static_cast<double>(minutes) * 60.0;
}

os::Seconds dateByAddingHours(os::Seconds date, int64_t hours) {
    return date + static_cast<double>(hours) * 3600.0;
}

os::Seconds dateByAddingDays(os::Seconds date, int64_t days) {
    return date + static_cast<double>(days) * kDay;
}

std::optional<os::Seconds> dateByAddingMonths(os::Seconds date, int32_t months) {
    // A step of zero returns the date itself without asking the calendar, so it cannot fail.
    return months == 0 ? std::optional(date) : DeviceCalendar::addingMonths(date, months);
}

std::optional<os::Seconds> dateByAddingYears(os::Seconds date, int32_t years) {
    return years == 0 ? std::optional(date) : DeviceCalendar::addingYears(date, years);
}

std::optional<os::Seconds> dateBySetYear(os::Seconds date, int64_t year) {
    return withField(date, kYearField, year);
}

std::optional<os::Seconds> dateBySetMonth(os::Seconds date, int64_t month) {
    return withField(date, kMonthField, month);
}

std::optional<os::Seconds> dateBySetDay(os::Seconds date, int64_t day) {
    return withField(date, kDayField, day);
}

std::optional<os::Seconds> dateBySetHour(os::Seconds date, int64_t hour) {
    return withField(date, kHourField, hour);
}

std::optional<os::Seconds> dateBySetMinute(os::Seconds date, int64_t minute) {
    return withField(date, kMinuteField, minute);
}

std::optional<os::Seconds> dateBySetSecond(os::Seconds date, int64_t second) {
    return withField(date, kSecondField, second);
}

os::Seconds dateOfWeekStart(os::Seconds date) {
    // Sunday is day 1, so a Wednesday, day 4, moves by 1 - 4 = -3 days; dateOfWeekEnd moves it by
    // 7 - 4 = 3.
    return dateByAddingDays(date, 1 - nthDayOfWeek(date));
}

os::Seconds dateOfWeekEnd(os::Seconds date) {
    return dateByAddingDays(date, 7 - nthDayOfWeek(date));
}

os::Seconds dateOfMonthStart(os::Seconds date) {
    return dateByAddingDays(date, 1 - nthDayOfMonth(date));
}

os::Seconds dateOfMonthEnd(os::Seconds date) {
    return dateByAddingDays(date, daysOfMonth(date) - nthDayOfMonth(date));
}

os::Seconds dateOfYearStart(os::Seconds date) {
    return dateByAddingDays(date, 1 - nthDayOfYear(date));
}

os::Seconds dateOfYearEnd(os::Seconds date) {
    // 2 March 2016 is day 62 of 366, so it moves forward 304 days, to 31 December.
    return dateByAddingDays(date, daysOfYear(date) - nthDayOfYear(date));
}

int64_t distanceInDaysToDate(os::Seconds date, os::Seconds other) {
    // A failed calendar calculation reads as 0, the same as two dates less than a day apart.
    return DeviceCalendar::wholeDaysBetween(date, other).value_or(0);
}

bool isBetween_date2(os::Seconds date, os::Seconds first, os::Seconds second) {
    const int64_t toFirst = std::llabs(wholeSeconds(date - first));
    const int64_t toSecond = std::llabs(wholeSeconds(date - second));
    // A point lies between two others when its distances to them add up to theirs. For 10 and 20,
    // the date 14 gives 4 + 6 = 10 and is inside, while 25 gives 15 + 5 = 20 and is not. Absolute
    // values make the order of the two ends irrelevant.
    return std::llabs(wholeSeconds(first - second)) == toFirst + toSecond;
}

std::optional<os::Seconds> dateByIgnoreOption(os::Seconds date, unsigned options) {
    // 63 is the sum of the six options; other bits are ignored. With none set, the date comes back
    // with its fraction of a second.
    if ((options & 63U) == 0) {
        return date;
    }
    // All fields are reset in one text, so that resetting year, month and day of 29 February 2016 gives
    // 1 January 1970 rather than failing on 29 February 1970 half-way.
    std::string text = string(date);
    // Each base value fills its field exactly, so no reset shifts the positions of the next.
    // Ignoring year and month turns 2016-03-02 into 1970-01-02.
    const std::pair<DateIgnoreOption, std::pair<TextField, int64_t>> resets[] = {
        {DateIgnoreYear, {kYearField, 1970}},  {DateIgnoreMonth, {kMonthField, 1}},
        {DateIgnoreDay, {kDayField, 1}},       {DateIgnoreHour, {kHourField, 0}},
        {DateIgnoreMinute, {kMinuteField, 0}}, {DateIgnoreSecond, {kSecondField, 0}},
    };
    for (const auto& [option, reset] : resets) {
        if ((options & option) != 0) {
            replaceField(text, reset.first, reset.second);
        }
    }
    return dateWithString(text);
}

bool isBetween_date2_ignore(os::Seconds date, os::Seconds first, os::Seconds second, unsigned options) {
    const auto reducedDate = dateByIgnoreOption(date, options);
    const auto reducedFirst = dateByIgnoreOption(first, options);
    const auto reducedSecond = dateByIgnoreOption(second, options);
    // If one of the three has no reduced date, the answer is false.
    return reducedDate && reducedFirst && reducedSecond &&
           isBetween_date2(*reducedDate, *reducedFirst, *reducedSecond);
}

std::partial_ordering compare_ignore(os::Seconds date, os::Seconds other, unsigned options) {
    const auto reducedDate = dateByIgnoreOption(date, options);
    const auto reducedOther = dateByIgnoreOption(other, options);
    if (!reducedDate || !reducedOther) {
        return std::partial_ordering::unordered;
    }
    return *reducedDate <=> *reducedOther;
}

bool isEqualToDate_ignore(os::Seconds date, os::Seconds other, unsigned options) {
    // Unordered is not equivalent, so a date that cannot be reduced equals nothing, not even
    // itself.
    return compare_ignore(date, other, options) == std::partial_ordering::equivalent;
}

bool isWeekend(os::Seconds date) {
    const int64_t day = weekday(date);
    return day == 1 || day == 7;
}

bool isWorkday(os::Seconds date) {
    return !isWeekend(date);
}

}  // namespace lumesca::DateExtensions
