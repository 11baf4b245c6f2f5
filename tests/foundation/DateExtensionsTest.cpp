/*
 * Checks the date helpers: parsing and formatting, calendar fields, steps and resets, comparison,
 * HTTP dates and the relative texts shown to users. Moments are seconds since 1970, and nearly all
 * expected values are built by the fixture's shanghai helper, so a helper that used UTC in place
 * of the device's zone would be off by eight hours. Helpers that can meet a time that does not
 * exist return an empty optional, while month and year steps move to the last valid day instead.
 */
#include "foundation/DateExtensions.h"

#include <gtest/gtest.h>

#include "DeviceZoneFixture.h"

namespace lumesca {
namespace {

namespace dates = DateExtensions;

class DateExtensionsTest : public test::DeviceZoneFixture {};

TEST_F(DateExtensionsTest, ParsesAndFormatsInTheDeviceTimeZone) {
    const os::Seconds moment = shanghai(2016, 3, 2, 12, 34, 56);
    EXPECT_EQ(dates::dateWithString("2016-03-02 12:34:56"), moment);
    EXPECT_EQ(dates::string(moment), "2016-03-02 12:34:56");
    EXPECT_EQ(dates::dateString(moment), "2016-03-02");
    EXPECT_EQ(dates::timeString(moment), "12:34:56");
    EXPECT_EQ(dates::dateWithDateString("2016-03-02"), shanghai(2016, 3, 2));
    // A time without a date falls on 1 January 1970 in the device's zone, so noon here is 04:00
    // UTC, or 14400 seconds.
    EXPECT_EQ(dates::dateWithTimeString("12:00:00"), shanghai(1970, 1, 1, 12));
    // The pattern decides the order of the fields: 02/03 is 2 March, not 3 February.
    EXPECT_EQ(dates::dateWithString_format("02/03/2016", "dd/MM/yyyy"), shanghai(2016, 3, 2));
    EXPECT_EQ(dates::stringWithFormat_locale(moment, "EEE d MMM", "en_US"), "Wed 2 Mar");
}

TEST_F(DateExtensionsTest, TextsThatNameNoRealTimeGiveNothing) {
    // Some of these have the right form but name no real day, such as 29 February 2015; others
    // lack the time or carry extra text, so the whole text has to match. The leap day checked
    // after the loop shows that 29 February is not refused in general.
    for (const char* text : {"2016-13-01 00:00:00", "2015-02-29 00:00:00", "2016-04-31 10:00:00",
                             "2016-03-02", "2016-03-02 12:34:56 extra", "", "yesterday"}) {
        EXPECT_EQ(dates::dateWithString(text), std::nullopt) << text;
    }
    EXPECT_EQ(dates::dateWithString("2016-02-29 00:00:00"), shanghai(2016, 2, 29));
}

TEST_F(DateExtensionsTest, ChineseWeekdayTexts) {
    const os::Seconds wednesday = shanghai(2016, 3, 2, 9);
    EXPECT_EQ(dates::weekString(wednesday), "星期三");
    EXPECT_EQ(dates::YMDString(wednesday), "2016年3月2日");
    EXPECT_EQ(dates::YMDWString(wednesday), "2016年3月2日 星期三");
    EXPECT_EQ(dates::MDWString(shanghai(2016, 12, 25)), "12月25日 星期日");
}

TEST_F(DateExtensionsTest, ComponentsOfTheDeviceCalendar) {
    const os::Seconds moment = shanghai(2016, 3, 2, 12, 34, 56);
    EXPECT_EQ(dates::year(moment), 2016);
    EXPECT_EQ(dates::month(moment), 3);
    EXPECT_EQ(dates::day(moment), 2);
    EXPECT_EQ(dates::hour(moment), 12);
    EXPECT_EQ(dates::minute(moment), 34);
    EXPECT_EQ(dates::second(moment), 56);
    // Weekdays count from Sunday as 1, which makes Wednesday 4.
    EXPECT_EQ(dates::weekday(moment), 4);
    EXPECT_EQ(dates::quarter(moment), 1);
    EXPECT_EQ(dates::nthSeason(moment), 1);
    // January's 31 days, February's 29 in a leap year and 2 more make 62.
    EXPECT_EQ(dates::nthDayOfYear(moment), 62);
    EXPECT_EQ(dates::nthDayOfYear(shanghai(2016, 12, 31, 23, 59, 59)), 366);
    EXPECT_EQ(dates::quarter(shanghai(2016, 12, 31)), 4);
    EXPECT_FALSE(dates::isWeekend(moment));
    EXPECT_TRUE(dates::isWeekend(shanghai(2016, 3, 6)));
    // One minute before Sunday is still Saturday, and the next line takes the first minute of
    // Monday, so the weekend is tested at both ends.
    EXPECT_TRUE(dates::isWeekend(shanghai(2016, 3, 5, 23, 59)));
    EXPECT_TRUE(dates::isWorkday(shanghai(2016, 3, 7, 0, 0)));
}

TEST_F(DateExtensionsTest, MonthAndYearLengths) {
    struct Case {
        os::Seconds date;
        int64_t days;
    };
    // The last two cases cover the century rule: 2000 divides by 400 and is a leap year, 2100 does
    // not and is not. The date late on 31 January checks that the time of day does not push the
    // count into the next month.
    for (const auto& [date, days] : {Case{shanghai(2016, 2, 10), 29}, Case{shanghai(2015, 2, 10), 28},
                                     Case{shanghai(2016, 4, 30), 30}, Case{shanghai(2016, 1, 31, 23, 59), 31},
                                     Case{shanghai(2000, 2, 1), 29}, Case{shanghai(2100, 2, 1), 28}}) {
        EXPECT_EQ(dates::daysOfMonth(date), days) << dates::string(date);
    }
    EXPECT_EQ(dates::daysOfYear(shanghai(2016, 6, 1)), 366);
    EXPECT_EQ(dates::daysOfYear(shanghai(2015, 6, 1)), 365);
}

TEST_F(DateExtensionsTest, MonthAndYearStepsKeepTheDayWhereTheTargetMonthHasIt) {
    const auto at = [](int y, int m, int d) { return shanghai(y, m, d, 10, 20, 30); };
    // The day is cut to the length of the target month, so 31 January becomes 28 February in 2015
    // and 29 February in 2016, and the time of day is kept.
    EXPECT_EQ(dates::dateByAddingMonths(at(2015, 1, 31), 1), at(2015, 2, 28));
    EXPECT_EQ(dates::dateByAddingMonths(at(2016, 1, 31), 1), at(2016, 2, 29));
    EXPECT_EQ(dates::dateByAddingMonths(at(2015, 3, 15), -1), at(2015, 2, 15));
    EXPECT_EQ(dates::dateByAddingMonths(at(2015, 12, 31), 2), at(2016, 2, 29));
    // Twelve months back is January 2015, and one more is December 2014.
    EXPECT_EQ(dates::dateByAddingMonths(at(2016, 1, 15), -13), at(2014, 12, 15));
    EXPECT_EQ(dates::dateByAddingYears(at(2016, 2, 29), 1), at(2017, 2, 28));
    EXPECT_EQ(dates::dateByAddingYears(at(2015, 6, 1), -2), at(2013, 6, 1));
    // A step of zero must keep the fraction of a second, which a trip through calendar fields
    // alone would lose.
    EXPECT_EQ(dates::dateByAddingMonths(at(2015, 6, 1) + 0.25, 0), at(2015, 6, 1) + 0.25);
    EXPECT_EQ(dates::dateByAddingDays(at(2015, 6, 1), -2), at(2015, 5, 30));
    EXPECT_EQ(dates::dateByAddingHours(at(2015, 6, 1), 14), shanghai(2015, 6, 2, 0, 20, 30));
}

TEST_F(DateExtensionsTest, SettingAFieldGivesNothingWhenTheTimeIsNotReal) {
    const os::Seconds moment = shanghai(2016, 4, 30, 10, 20, 30);
    EXPECT_EQ(dates::dateBySetYear(moment, 2020), shanghai(2020, 4, 30, 10, 20, 30));
    EXPECT_EQ(dates::dateBySetMonth(moment, 6), shanghai(2016, 6, 30, 10, 20, 30));
    EXPECT_EQ(dates::dateBySetMonth(moment, 13), std::nullopt);
    // Unlike a month step, setting a field never moves the day: 30 April has no counterpart in
    // February, so the result is empty and not 29 February.
    EXPECT_EQ(dates::dateBySetMonth(moment, 2), std::nullopt);
    EXPECT_EQ(dates::dateBySetDay(moment, 31), std::nullopt);
    EXPECT_EQ(dates::dateBySetHour(moment, 23), shanghai(2016, 4, 30, 23, 20, 30));
    EXPECT_EQ(dates::dateBySetHour(moment, 24), std::nullopt);
    EXPECT_EQ(dates::dateBySetMinute(moment, 5), shanghai(2016, 4, 30, 10, 5, 30));
    EXPECT_EQ(dates::dateBySetSecond(moment, 60), std::nullopt);
}

TEST_F(DateExtensionsTest, StartsAndEndsOfWeeksMonthsAndYearsKeepTheTimeOfDay) {
    const os::Seconds wednesday = shanghai(2016, 3, 2, 10, 20, 30);
    // Weeks run from Sunday to Saturday. Three days back from Wednesday 2 March cross the leap day
    // and reach 28 February.
    EXPECT_EQ(dates::dateOfWeekStart(wednesday), shanghai(2016, 2, 28, 10, 20, 30));
    EXPECT_EQ(dates::dateOfWeekEnd(wednesday), shanghai(2016, 3, 5, 10, 20, 30));
    EXPECT_EQ(dates::dateOfWeekStart(shanghai(2016, 3, 6, 8)), shanghai(2016, 3, 6, 8)) << "a Sunday";
    EXPECT_EQ(dates::dateOfMonthStart(shanghai(2016, 2, 10, 7)), shanghai(2016, 2, 1, 7));
    EXPECT_EQ(dates::dateOfMonthEnd(shanghai(2016, 2, 10, 7)), shanghai(2016, 2, 29, 7));
    EXPECT_EQ(dates::dateOfYearStart(wednesday), shanghai(2016, 1, 1, 10, 20, 30));
    // The first, a middle and the last day must share one end, in a leap year, where a fixed
    // length of 365 days would miss by one.
    for (const os::Seconds day :
         {shanghai(2016, 1, 1, 1), shanghai(2016, 7, 15, 1), shanghai(2016, 12, 31, 1)}) {
        EXPECT_EQ(dates::dateOfYearEnd(day), shanghai(2016, 12, 31, 1));
    }
}

TEST_F(DateExtensionsTest, IgnoringFieldsResetsThemAllAtOnce) {
    const os::Seconds moment = shanghai(2015, 6, 10, 10, 20, 30);
    using enum dates::DateIgnoreOption;
    // The options are bits joined with "|". An ignored field takes its value from 1970-01-01
    // 00:00:00, so days and months go to 1 and the hours, minutes and seconds to 0.
    EXPECT_EQ(dates::dateByIgnoreOption(moment, DateIgnoreHour | DateIgnoreMinute | DateIgnoreSecond),
              shanghai(2015, 6, 10));
    EXPECT_EQ(dates::dateByIgnoreOption(moment, DateIgnoreYear | DateIgnoreMonth),
              shanghai(1970, 1, 10, 10, 20, 30));
    EXPECT_EQ(dates::dateByIgnoreOption(moment + 0.5, 0), moment + 0.5);

    const os::Seconds leapDay = shanghai(2016, 2, 29, 8);
    // Resetting the year by itself first would pass through 29 February 1970, which does not
    // exist. The result is real only because the day is reset in the same step.
    EXPECT_EQ(dates::dateByIgnoreOption(leapDay, DateIgnoreYear | DateIgnoreMonth | DateIgnoreDay),
              shanghai(1970, 1, 1, 8));
    EXPECT_EQ(dates::dateByIgnoreOption(leapDay, DateIgnoreYear), std::nullopt) << "1970 has no 29 February";

    const unsigned timeOfDay = DateIgnoreHour | DateIgnoreMinute | DateIgnoreSecond;
    EXPECT_TRUE(dates::isEqualToDate_ignore(shanghai(2016, 3, 2, 1), shanghai(2016, 3, 2, 23), timeOfDay));
    EXPECT_FALSE(dates::isEqualToDate_ignore(shanghai(2016, 3, 2, 1), shanghai(2016, 3, 3, 1), timeOfDay));
    // With the year ignored, 1 May is compared with 1 April, so the date from 2014 counts as the
    // later one.
    EXPECT_EQ(dates::compare_ignore(shanghai(2014, 5, 1), shanghai(2016, 4, 1), DateIgnoreYear),
              std::partial_ordering::greater);
    // One side has no real date once its year is reset, so neither order nor equality holds.
    // Callers must not read "not less" as "greater or equal".
    EXPECT_EQ(dates::compare_ignore(leapDay, shanghai(2016, 4, 1), DateIgnoreYear),
              std::partial_ordering::unordered);
    EXPECT_TRUE(dates::isBetween_date2_ignore(shanghai(2010, 3, 2, 12), shanghai(2016, 3, 1),
                                              shanghai(2016, 3, 3), DateIgnoreYear));
}

TEST_F(DateExtensionsTest, BetweenIncludesItsEndsInEitherOrder) {
    const os::Seconds early = shanghai(2016, 3, 1);
    const os::Seconds late = shanghai(2016, 3, 3);
    EXPECT_TRUE(dates::isBetween_date2(early, early, late));
    EXPECT_TRUE(dates::isBetween_date2(late, early, late));
    // The bounds are given late before early, and the helper must accept them that way round.
    EXPECT_TRUE(dates::isBetween_date2(shanghai(2016, 3, 2), late, early));
    EXPECT_FALSE(dates::isBetween_date2(shanghai(2016, 3, 4), early, late));
}

TEST_F(DateExtensionsTest, DistanceCountsWholeDays) {
    const os::Seconds from = shanghai(2016, 2, 28, 23);
    // Midnights are not counted: 23:00 to 01:00 the next day is two hours and gives 0, while the
    // 48 hours in the next check give 2.
    EXPECT_EQ(dates::distanceInDaysToDate(from, shanghai(2016, 2, 29, 1)), 0);
    EXPECT_EQ(dates::distanceInDaysToDate(from, shanghai(2016, 3, 1, 23)), 2);
    EXPECT_EQ(dates::distanceInDaysToDate(from, shanghai(2016, 2, 26, 23)), -2);
}

TEST_F(DateExtensionsTest, HttpDatesAreGmtWhateverTheDeviceTimeZone) {
    EXPECT_EQ(dates::rfc1123String(0.0), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(dates::dateFromRFC1123("Thu, 01 Jan 1970 00:00:00 GMT"), 0.0);
    constexpr os::Seconds kNovember1994 = 784111777.0;  // 1994-11-06 08:49:37 UTC
    // The fraction is dropped, not rounded, so 37.9 seconds still prints as 37.
    EXPECT_EQ(dates::rfc1123String(kNovember1994 + 0.9), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(dates::dateFromRFC1123("Sun, 06 Nov 1994 08:49:37 GMT"), kNovember1994);
    // Besides the usual form, the two older HTTP forms are read as well; the two-digit year 94
    // means 1994.
    EXPECT_EQ(dates::dateFromRFC1123("Sunday, 06-Nov-94 08:49:37 GMT"), kNovember1994);
    EXPECT_EQ(dates::dateFromRFC1123("Sun Nov  6 08:49:37 1994"), kNovember1994);
    EXPECT_EQ(dates::dateFromRFC1123("1994-11-06T08:49:37Z"), std::nullopt);
    EXPECT_EQ(dates::dateFromRFC1123(""), std::nullopt);
}

TEST_F(DateExtensionsTest, FriendlyTextsCountFromTheStartOfTheCurrentMinute) {
    // The 56 seconds matter: ages are measured from 12:34:00, not from the clock's exact time.
    setNow(2016, 3, 2, 12, 34, 56);
    const os::Seconds minute = shanghai(2016, 3, 2, 12, 34);
    EXPECT_EQ(dates::friendDateString(minute - 59 * 60), "刚刚");
    EXPECT_EQ(dates::friendDateString(minute + 86400 * 3), "刚刚") << "dates to come";
    EXPECT_EQ(dates::friendDateString(minute - 3600), "1小时前");
    // This age is 86399 seconds from the start of the minute, one short of a day. Measured from
    // 12:34:56 it would be 86455 and read as one day.
    EXPECT_EQ(dates::friendDateString(minute - 23 * 3600 - 3599), "23小时前");
    EXPECT_EQ(dates::friendDateString(minute - 25 * 3600), "1天前");
    EXPECT_EQ(dates::friendDateString(minute - 7 * 86400), "7天前");
    // Seven days is the last age given in words; from eight on the plain date is shown, here 2
    // March less 8 days across the leap day.
    EXPECT_EQ(dates::friendDateString(minute - 8 * 86400), "2016-02-23");
}

}  // namespace
}  // namespace lumesca
