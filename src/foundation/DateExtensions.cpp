/*
 * Parses and formats dates by filling in defaults: the shorter variants add the Chinese locale, a
 * fixed pattern or both, and end in one parsing and one formatting function that hand over to
 * DateFormatting. The Chinese year-month-day texts are instead joined from calendar components,
 * with the weekday name taken from the formatter. The relative text measures a date against the
 * clock and falls back to the plain date.
 */
#include "foundation/DateExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/DateFormatting.h"

namespace lumesca::DateExtensions {
namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kSecondsPerHour = 3600;

// Whole seconds, truncated toward zero and held within 32 bits.
int32_t truncatedSeconds(double seconds) {
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    // A NaN would pass through clamp unchanged, and casting it to an integer is undefined, so it
    // is caught first.
    if (std::isnan(seconds)) {
        return 0;
    }
    // Both limits are exact as doubles, so the clamped value always fits the cast.
    return static_cast<int32_t>(std::clamp(std::trunc(seconds), kLowest, kHighest));
}

}  // namespace

std::optional<os::Seconds> dateWithString_format_locale(std::string_view text, std::string_view format,
                                                        std::string_view locale) {
    return DateFormatting::parse(text, format, locale);
}

std::optional<os::Seconds> dateWithString_format(std::string_view text, std::string_view format) {
    return dateWithString_format_locale(text, format, kChineseLocale);
}

std::optional<os::Seconds> dateWithString(std::string_view text) {
    return dateWithString_format(text, kDateTimePattern);
}

std::optional<os::Seconds> dateWithString_locale(std::string_view text, std::string_view locale) {
    return dateWithString_format_locale(text, kDateTimePattern, locale);
}

std::optional<os::Seconds> dateWithDateString(std::string_view text) {
    return dateWithString_format(text, "yyyy-MM-dd");
}

std::optional<os::Seconds> dateWithTimeString(std::string_view text) {
    return dateWithString_format(text, "HH:mm:ss");
}

std::string stringWithFormat_locale(os::Seconds date, std::string_view format, std::string_view locale) {
    return DateFormatting::format(date, format, locale);
}

std::string stringWithFormat(os::Seconds date, std::string_view format) {
    return stringWithFormat_locale(date, format, kChineseLocale);
}

std::string string(os::Seconds date) {
    return stringWithFormat(date, kDateTimePattern);
}

std::string stringWithLocale(os::Seconds date, std::string_view locale) {
    return stringWithFormat_locale(date, kDateTimePattern, locale);
}

std::string dateString(os::Seconds date) {
    return stringWithFormat(date, "yyyy-MM-dd");
}

std::string timeString(os::Seconds date) {
    return stringWithFormat(date, "HH:mm:ss");
}

std::string weekString(os::Seconds date) {
    return stringWithFormat(date, "EEEE");
}

std::string YMDString(os::Seconds date) {
    // The numbers are unpadded components, unlike the formatter's output in dateString, which
    // gives 2016-03-02 for 2 March 2016.
    return std::to_string(year(date)) + "年" + std::to_string(month(date)) + "月" +
           std::to_string(day(date)) + "日";
}

std::string YMDWString(os::Seconds date) {
    return YMDString(date) + " " + weekString(date);
}

std::string MDWString(os::Seconds date) {
    return std::to_string(month(date)) + "月" + std::to_string(day(date)) + "日 " + weekString(date);
}

std::string friendDateString(os::Seconds date) {
    // Measured from the start of the current minute.
    constexpr std::string_view kMinutePattern = "yyyy-MM-dd HH:mm";
    const os::Seconds now = os::now();
    // Formatting to the minute and parsing back drops the seconds. At 10:30:45 a date of 09:30:20
    // is measured from 10:30:00, which makes 3580 seconds and still counts as within the hour.
    const os::Seconds minute =
        DateFormatting::parse(DateFormatting::format(now, kMinutePattern), kMinutePattern)
            .value_or(std::floor(now / 60.0) * 60.0);
    const int32_t elapsed = truncatedSeconds(minute - date);
    const int32_t days = elapsed / kSecondsPerDay;
    const int32_t rest = elapsed % kSecondsPerDay;
    // A future date has a negative `elapsed` and a remainder of zero or less, so it ends here
    // however far ahead it lies.
    if (elapsed < kSecondsPerDay && rest < kSecondsPerHour) {
        return "刚刚";
    }
    if (elapsed < kSecondsPerDay) {
        // Here `elapsed` is 3600 to 86399, so the hours run from 1 to 23; 7500 seconds give 2.
        return std::to_string(rest / kSecondsPerHour) + "小时前";
    }
    // The last second before eight days, 691199, still divides to 7, so 7 is the highest count
    // shown.
    if (elapsed < 8 * kSecondsPerDay) {
        return std::to_string(days) + "天前";
    }
    return dateString(date);
}

}  // namespace lumesca::DateExtensions
