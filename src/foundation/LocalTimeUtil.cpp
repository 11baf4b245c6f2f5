/*
 * Formats, reads and compares time texts of the form "yyyy-MM-dd HH:mm:ss" in the device's
 * calendar. Day checks compare the first ten characters as text and do not parse them, while
 * elapsed time and week checks work on moments. Numbers arriving as text go through one shared
 * conversion first.
 */
#include "foundation/LocalTimeUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "foundation/DateFormatting.h"
#include "foundation/DeviceCalendar.h"
#include "foundation/Utf16.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {
namespace {

constexpr std::string_view kTimeTextPattern = "yyyy-MM-dd HH:mm:ss";
constexpr std::string_view kDatePattern = "yyyy-MM-dd";
constexpr std::string_view kChinaLocale = "zh_CN";
constexpr std::size_t kTimeTextLength = 19;
constexpr std::size_t kDateTextLength = 10;

// The 64-bit value a decimal text starts with, read as the phone reads numbers in text.
int64_t leadingInteger(std::string_view text) {
    // Wrapped as a JSON string because the user-defaults conversion, reused here for its reading
    // rules, takes JSON values.
    return os::defaults::integerOf(nlohmann::json(std::string(text)));
}

std::string datePart(std::string_view timeText) {
    return Utf16::prefix(timeText, kDateTextLength);
}

bool hasDatePart(std::string_view timeText) {
    return Utf16::length(timeText) >= kDateTextLength;
}

// The caller must make sure that `start` + 2 lies within the text. The check on `end` rejects a
// pair of which only the first character could be read, such as "5:".
std::optional<int> twoDigits(std::string_view text, std::size_t start) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + start + 2, value);
    if (error != std::errc() || end != text.data() + start + 2) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string LocalTimeUtil::getCurrentTime() {
    return DateFormatting::format(os::now(), kTimeTextPattern, kChinaLocale);
}

std::string LocalTimeUtil::getLocalTimeWith(int64_t secondsSince1970) {
    return DateFormatting::format(static_cast<os::Seconds>(secondsSince1970), kTimeTextPattern);
}

std::string LocalTimeUtil::getLocalTimeWith(std::string_view secondsSince1970) {
    return getLocalTimeWith(leadingInteger(secondsSince1970));
}

std::optional<os::Seconds> LocalTimeUtil::dateFrom(std::string_view timeText) {
    // Cut to the pattern's 19 characters, so a trailing fraction is ignored: "2024-03-05
    // 14:07:09.123" reads as 14:07:09.
    return DateFormatting::parse(Utf16::prefix(timeText, kTimeTextLength), kTimeTextPattern);
}

bool LocalTimeUtil::isToday(std::string_view timeText) {
    return hasDatePart(timeText) && datePart(timeText) == datePart(getCurrentTime());
}

bool LocalTimeUtil::isYesterday(std::string_view timeText) {
    if (!hasDatePart(timeText)) {
        return false;
    }
    // Steps back one calendar day instead of 86400 seconds, which would miss the date around a 23
    // or 25 hour day.
    const auto yesterday = DeviceCalendar::addingDays(os::now(), -1);
    return yesterday && datePart(timeText) == DateFormatting::format(*yesterday, kDatePattern, kChinaLocale);
}

// Both dates come from one reading of the clock, so midnight passing between them cannot leave
// them two days apart or equal. The result does not follow the clock: one kept past midnight still
// answers for the old day.
LocalTimeUtil::RecentDays LocalTimeUtil::recentDays() {
    const os::Seconds now = os::now();
    const auto yesterday = DeviceCalendar::addingDays(now, -1);
    return {DateFormatting::format(now, kDatePattern, kChinaLocale),
            yesterday ? DateFormatting::format(*yesterday, kDatePattern, kChinaLocale) : std::string()};
}

bool LocalTimeUtil::RecentDays::isToday(std::string_view timeText) const {
    return hasDatePart(timeText) && datePart(timeText) == today;
}

bool LocalTimeUtil::RecentDays::isYesterday(std::string_view timeText) const {
    // An empty `yesterday` means the calendar could not step back; no text matches then.
    return !yesterday.empty() && hasDatePart(timeText) && datePart(timeText) == yesterday;
}

std::optional<std::string> LocalTimeUtil::minuteBucketKey(std::string_view timeText) {
    // Guarantees that the offsets read below, up to 18, are inside the text.
    if (timeText.size() < kTimeTextLength) {
        return std::nullopt;
    }
    const auto minute = twoDigits(timeText, 14);
    const auto second = twoDigits(timeText, 17);
    if (!minute || !second) {
        return std::nullopt;
    }
    // Seconds above 0 count towards the next minute, so 14:07:01 to 14:08:00 share one key. The
    // first 14 characters run through the colon after the hour and the minute is added without
    // padding: "2024-03-05 14:07:09" gives "2024-03-05 14:8".
    return std::string(timeText.substr(0, 14)) + std::to_string(*minute + (*second > 0 ? 1 : 0));
}

bool LocalTimeUtil::isTodayWith(std::string_view dateText) {
    return dateText == DateFormatting::format(os::now(), kDatePattern, kChinaLocale);
}

std::string LocalTimeUtil::getTimestamp() {
    return std::to_string(static_cast<long long>(std::trunc(os::now())));
}

std::string LocalTimeUtil::getLocalTimeWithNormal(std::string_view millisecondsSince1970) {
    // Empty text stands for the current time.
    if (millisecondsSince1970.empty()) {
        return DateFormatting::format(os::now(), "yyyy-MM-dd HH:mm:ss.SSS");
    }
    const int64_t milliseconds = leadingInteger(millisecondsSince1970);
    return getLocalTimeWith(milliseconds / 1000) + "." + std::to_string(milliseconds % 1000);
}

std::string LocalTimeUtil::specifyTime(std::string_view timeText) {
    const auto then = dateFrom(timeText);
    // The current time takes the same way through text as `timeText`, so both are whole seconds
    // read by the same rules.
    const auto now = DateFormatting::parse(getCurrentTime(), kTimeTextPattern);
    if (!then || !now) {
        return {};
    }
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, because converting a double outside the 32-bit range is undefined.
    const auto elapsed = static_cast<int32_t>(std::clamp(std::trunc(*now - *then), kLowest, kHighest));
    if (std::abs(elapsed) >= 86400) {
        // Whole days only: 200,000 seconds give "2天前". Below a day the hours are cut the same way,
        // so 7,300 seconds give "2小时前".
        return std::to_string(elapsed / 86400) + "天前";
    }
    const int32_t rest = elapsed % 86400;
    if (std::abs(rest) >= 3600) {
        return std::to_string(rest / 3600) + "小时前";
    }
    return "1小时内";
}

std::string LocalTimeUtil::getCurrentMonth() {
    const auto defaults = os::UserDefaults::standard();
    const auto year = defaults->stringForKey("KEY_SELECTED_YEAR");
    const auto month = defaults->stringForKey("KEY_SELECTED_MONTH");
    // The stored choice counts only when both parts are there; they are joined exactly as stored,
    // while the fallback is the current month as "yyyyMM".
    if (year && month) {
        return *year + *month;
    }
    return DateFormatting::format(os::now(), "yyyyMM", kChinaLocale);
}

std::string LocalTimeUtil::getCurrentDayWith(os::Seconds date) {
    return DateFormatting::format(date, kDatePattern);
}

bool LocalTimeUtil::isInSameWeek_with(os::Seconds first, os::Seconds second) {
    const auto firstDay = DeviceCalendar::fieldsOf(first);
    const auto secondDay = DeviceCalendar::fieldsOf(second);
    if (!firstDay || !secondDay) {
        return false;
    }
    // Two days share a week when they go back to the same Monday. With day numbers, Sunday 107
    // goes back 6 to 101 while Monday 108 stays 108. The numbers run on across months and years,
    // so a week over New Year stays whole.
    const auto mondayOf = [](const DeviceCalendar::Fields& day) {
        return day.julianDay - (DeviceCalendar::mondayBasedWeekday(day.weekday) - 1);
    };
    return mondayOf(*firstDay) == mondayOf(*secondDay);
}

}  // namespace lumesca
