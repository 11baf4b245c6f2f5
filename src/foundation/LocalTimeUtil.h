#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/Clock.h"

namespace lumesca {

// The app's one textual form of a moment, the time text "yyyy-MM-dd HH:mm:ss" in the device's time zone,
// and the labels and tests built on it. Time is read through os::now(); everything may run on any thread.
class LocalTimeUtil {
  public:
    LocalTimeUtil() = delete;

    // Now as a time text (Chinese locale, so always Western digits): the stamp of locally made records.
    static std::string getCurrentTime();
    // The moment `secondsSince1970` as a time text (device locale).
    static std::string getLocalTimeWith(int64_t secondsSince1970);
    // The same from a decimal text; its leading integer is used ("12.7" is 12, "" is 0).
    static std::string getLocalTimeWith(std::string_view secondsSince1970);
    // The first 19 characters read as a time text (device locale); nothing when they are not one.
    static std::optional<os::Seconds> dateFrom(std::string_view timeText);

    // The label of a feed row: "刚刚", "N分钟前", "N小时前" the same day; "周N" (Monday 1) earlier in the
    // current week; "N天前" earlier in the current month; "yyyy-MM-dd HH:mm" earlier in the year; "yyyy年"
    // before that. Days are calendar days of the device's time zone; moments to come count as "刚刚". The
    // empty text for a text that is not a time text.
    static std::string getFinalTime(std::string_view timeText);

    // Whether the time text (at least its "yyyy-MM-dd") names today / the calendar day before today.
    static bool isToday(std::string_view timeText);
    static bool isYesterday(std::string_view timeText);
    // Today's and yesterday's dates as the "yyyy-MM-dd" a time text starts with, for telling the days of
    // many time texts with one look at the clock; yesterday is empty when the calendar cannot tell it.
    struct RecentDays {
        std::string today;
        std::string yesterday;

        bool isToday(std::string_view timeText) const;
        bool isYesterday(std::string_view timeText) const;
    };
    static RecentDays recentDays();

    // The minute bucket that decides whether a chat message gets a time label: "yyyy-MM-dd HH:" and the
    // minute, plus one when the seconds are above 0, without zero padding ("10:59:30" -> "10:60",
    // "10:07:00" -> "10:7"). The database keys stored messages the same way. Nothing for a text that is
    // not a full time text.
    static std::optional<std::string> minuteBucketKey(std::string_view timeText);
    // Whether a stored message of the logged-in user in the time's minute bucket already shows a time
    // label; `bucketKey`, when given, receives the bucket (empty for a text that is not a time text, which
    // has no labelled message).
    static bool isShowTimeLabel_belongToTime(std::string_view timeText, std::string* bucketKey);

    // Whether a "yyyy-MM-dd" text is today's date.
    static bool isTodayWith(std::string_view dateText);
    // Whole seconds since 1970 as decimal text.
    static std::string getTimestamp();
    // A time text and "." and the milliseconds of a millisecond count given as text ("...:05.5" for a
    // count ending in 005); for the empty text, now with three-digit milliseconds.
    static std::string getLocalTimeWithNormal(std::string_view millisecondsSince1970);
    // "N天前", "N小时前" or "1小时内" for the time elapsed since the time text (negative counts for
    // moments to come); the empty text for a text that is not a time text.
    static std::string specifyTime(std::string_view timeText);
    // The selected month, "KEY_SELECTED_YEAR" then "KEY_SELECTED_MONTH" of the standard user defaults,
    // when both are there; else the current month as "yyyyMM".
    static std::string getCurrentMonth();
    // The date as "yyyy-MM-dd" (device locale).
    static std::string getCurrentDayWith(os::Seconds date);
    // Whether the two moments fall in the same week, weeks starting on Monday.
    static bool isInSameWeek_with(os::Seconds first, os::Seconds second);
};

}  // namespace lumesca
