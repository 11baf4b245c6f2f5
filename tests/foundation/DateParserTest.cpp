/*
 * Pins the calendar and comparison rules of DateParser against a manual clock on a UTC+8 device.
 * Tests that depend on the current moment call setNow first, then compare instants built by
 * shanghai(), which does its own arithmetic, so a zone error in the parser cannot cancel itself
 * out.
 */
#include "foundation/DateParser.h"

#include <gtest/gtest.h>

#include "DeviceZoneFixture.h"

namespace lumesca {
namespace {

class DateParserTest : public test::DeviceZoneFixture {};

TEST_F(DateParserTest, TodayIsTheCalendarDayOfTheDeviceTimeZone) {
    setNow(2016, 3, 2, 17, 0);
    EXPECT_TRUE(DateParser::isToday(shanghai(2016, 3, 2, 0, 0)));
    EXPECT_TRUE(DateParser::isToday(shanghai(2016, 3, 2, 15, 0))) << "before 16:00 as well as after";
    EXPECT_TRUE(DateParser::isToday(shanghai(2016, 3, 2, 23, 59, 59)));
    EXPECT_FALSE(DateParser::isToday(shanghai(2016, 3, 1, 23, 59, 59)));
    // Midnight on 3 March in Shanghai is 16:00 UTC on 2 March, the same UTC day as the clock's
    // 09:00 UTC, so counting days in UTC would wrongly accept it.
    EXPECT_FALSE(DateParser::isToday(shanghai(2016, 3, 3, 0, 0)));
    EXPECT_FALSE(DateParser::isToday(shanghai(2016, 2, 2, 17, 0))) << "same day number, another month";

    setNow(2016, 3, 2, 8, 0);
    EXPECT_TRUE(DateParser::isToday(shanghai(2016, 3, 2, 23, 0)));
    // Only twelve hours before the clock's 08:00, yet on the previous date: elapsed time does not
    // count.
    EXPECT_FALSE(DateParser::isToday(shanghai(2016, 3, 1, 20, 0)));
}

TEST_F(DateParserTest, LaterThan2000StartsAfterItsFirstInstant) {
    const os::Seconds start = shanghai(2000, 1, 1);
    EXPECT_FALSE(DateParser::laterThan2000(start));
    EXPECT_TRUE(DateParser::laterThan2000(start + 1));
    EXPECT_FALSE(DateParser::laterThan2000(shanghai(1999, 12, 31, 23, 59, 59)));
}

TEST_F(DateParserTest, StrictlyBetweenInEitherOrder) {
    const os::Seconds early = shanghai(2016, 3, 1);
    const os::Seconds late = shanghai(2016, 3, 3);
    EXPECT_TRUE(DateParser::isBetweenDate_andAnotherDate(shanghai(2016, 3, 2), early, late));
    EXPECT_TRUE(DateParser::isBetweenDate_andAnotherDate(shanghai(2016, 3, 2), late, early));
    EXPECT_FALSE(DateParser::isBetweenDate_andAnotherDate(early, early, late));
    EXPECT_FALSE(DateParser::isBetweenDate_andAnotherDate(late, late, early));
    EXPECT_FALSE(DateParser::isBetweenDate_andAnotherDate(shanghai(2016, 3, 4), early, late));
}

TEST_F(DateParserTest, FutureTestNeedsAWholeSecond) {
    setNow(2016, 3, 2, 12);
    // A lead of half a second is not yet the future, while exactly 1.0 is, so the limit itself is
    // included.
    EXPECT_FALSE(DateParser::lc_greaterThanToday(now() + 0.5));
    EXPECT_TRUE(DateParser::lc_greaterThanToday(now() + 1.0));
    EXPECT_TRUE(DateParser::lc_greaterThanToday(now() + 2.0));
    EXPECT_FALSE(DateParser::lc_greaterThanToday(now() - 5.0));
}

TEST_F(DateParserTest, StampsAndShiftedNow) {
    setNow(2016, 3, 2, 12, 34, 56);
    EXPECT_EQ(DateParser::timestamp(now()), "2016-03-02 12:34:56");
    // The result is an instant moved by 8 * 3600 = 28800 seconds, not a text.
    EXPECT_EQ(DateParser::dateWithUTC8(), now() + 28800.0);
}

}  // namespace
}  // namespace lumesca
