/*
 * Reads single calendar components of a date and derives quarters, leap years and month and year
 * lengths from them. Most getters take a field from DeviceCalendar through fieldsOrZero, while the
 * day of the year and a few week and quarter numbers are formatted as text and read back. Leap
 * years and lengths follow the Gregorian rules applied to the year and month fields.
 */
#include <charconv>

#include "foundation/DateExtensions.h"
#include "foundation/DeviceCalendar.h"

namespace lumesca::DateExtensions {
namespace {

DeviceCalendar::Fields fieldsOrZero(os::Seconds date) {
    // A failed lookup becomes a default Fields, so the getters have no way to report it.
    return DeviceCalendar::fieldsOf(date).value_or(DeviceCalendar::Fields{});
}

// A number formatted by the Chinese-locale formatter (Western digits), read back.
int64_t formattedNumber(os::Seconds date, std::string_view pattern) {
    const std::string text = stringWithFormat(date, pattern);
    int64_t value = 0;
    // Without leading digits from_chars leaves `value` untouched, so the result is 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool isGregorianLeap(int64_t year) {
    // 2016 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int64_t era(os::Seconds date) {
    return fieldsOrZero(date).era;
}

int64_t year(os::Seconds date) {
    return fieldsOrZero(date).year;
}

int64_t month(os::Seconds date) {
    return fieldsOrZero(date).month;
}

int64_t day(os::Seconds date) {
    return fieldsOrZero(date).day;
}

int64_t hour(os::Seconds date) {
    return fieldsOrZero(date).hour;
}

int64_t minute(os::Seconds date) {
    return fieldsOrZero(date).minute;
}

int64_t second(os::Seconds date) {
    return fieldsOrZero(date).second;
}

int64_t week(os::Seconds date) {
    return weekOfYear(date);
}

int64_t weekday(os::Seconds date) {
    return fieldsOrZero(date).weekday;
}

int64_t quarter(os::Seconds date) {
    // Integer division groups the months by three: March gives 5 / 3 = 1, April 6 / 3 = 2,
    // December 14 / 3 = 4.
    return (month(date) + 2) / 3;
}

int64_t weekOfMonth(os::Seconds date) {
    return fieldsOrZero(date).weekOfMonth;
}

int64_t weekOfYear(os::Seconds date) {
    return fieldsOrZero(date).weekOfYear;
}

int64_t yearForWeekOfYear(os::Seconds date) {
    return fieldsOrZero(date).yearForWeekOfYear;
}

int64_t nthDayOfWeek(os::Seconds date) {
    return weekday(date);
}

int64_t nthDayOfMonth(os::Seconds date) {
    return day(date);
}

int64_t nthDayOfYear(os::Seconds date) {
    return formattedNumber(date, "D");
}

int64_t nthWeekOfMonth(os::Seconds date) {
    return formattedNumber(date, "W");
}

int64_t nthWeekOfYear(os::Seconds date) {
    return formattedNumber(date, "w");
}

int64_t nthSeason(os::Seconds date) {
    // Taken from the formatter, whereas quarter computes its number from the month.
    return formattedNumber(date, "q");
}

bool isLeapYear(os::Seconds date) {
    return isGregorianLeap(year(date));
}

int64_t daysOfMonth(os::Seconds date) {
    constexpr int64_t kMonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const DeviceCalendar::Fields fields = fieldsOrZero(date);
    // The month indexes the table below, so a value outside 1 to 12 must leave here.
    if (fields.month < 1 || fields.month > 12) {
        return 0;
    }
    return fields.month == 2 && isGregorianLeap(fields.year) ? 29 : kMonthLengths[fields.month - 1];
}

int64_t daysOfYear(os::Seconds date) {
    return isLeapYear(date) ? 366 : 365;
}

}  // namespace lumesca::DateExtensions
