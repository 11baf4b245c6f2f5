/*
 * Checks the conversion between moments and device-zone texts, and the labels derived from them:
 * feed labels, today and yesterday, minute buckets, months and weeks. The fixture fixes the device
 * zone and the current time, so a test sets the clock first wherever the answer depends on now.
 * Feed labels run as a table of parameters, each with a clock of its own. Many cases sit on
 * midnight, month or year edges, where comparing single date fields gives wrong answers. A last
 * test formats on several threads at once.
 */
#include "foundation/LocalTimeUtil.h"

#include <gtest/gtest.h>

#include <string_view>
#include <thread>
#include <vector>

#include "DeviceZoneFixture.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {
namespace {

class LocalTimeUtilTest : public test::DeviceZoneFixture {};

TEST_F(LocalTimeUtilTest, TimeTextsOfMoments) {
    setNow(2016, 3, 2, 12, 34, 56);
    EXPECT_EQ(LocalTimeUtil::getCurrentTime(), "2016-03-02 12:34:56");
    const auto seconds = static_cast<int64_t>(now());
    EXPECT_EQ(LocalTimeUtil::getLocalTimeWith(seconds), "2016-03-02 12:34:56");
    // The fraction is dropped, not rounded up to the next second.
    EXPECT_EQ(LocalTimeUtil::getLocalTimeWith(std::to_string(seconds) + ".7"), "2016-03-02 12:34:56");
    // Text that is no number counts as 0, the epoch, which is 08:00 in a zone eight hours ahead of
    // UTC.
    EXPECT_EQ(LocalTimeUtil::getLocalTimeWith("abc"), "1970-01-01 08:00:00");
    EXPECT_EQ(LocalTimeUtil::getTimestamp(), std::to_string(seconds));
    EXPECT_EQ(LocalTimeUtil::getCurrentDayWith(now()), "2016-03-02");
}

TEST_F(LocalTimeUtilTest, TimeTextsParseBack) {
    EXPECT_EQ(LocalTimeUtil::dateFrom("2016-03-02 12:34:56"), shanghai(2016, 3, 2, 12, 34, 56));
    // A fraction after the seconds is accepted and ignored, while a date without a time is
    // refused.
    EXPECT_EQ(LocalTimeUtil::dateFrom("2016-03-02 12:34:56.789"), shanghai(2016, 3, 2, 12, 34, 56));
    EXPECT_EQ(LocalTimeUtil::dateFrom("2016-03-02"), std::nullopt);
    // A day the month lacks is refused; it must not roll over to 1 March.
    EXPECT_EQ(LocalTimeUtil::dateFrom("2016-02-30 12:34:56"), std::nullopt);
}

TEST_F(LocalTimeUtilTest, MillisecondTexts) {
    const auto seconds = static_cast<int64_t>(shanghai(2016, 3, 2, 12, 34, 56));
    // The last three digits are the milliseconds, written as a plain number: 005 becomes ".5",
    // while 250 stays ".250".
    EXPECT_EQ(LocalTimeUtil::getLocalTimeWithNormal(std::to_string(seconds) + "005"),
              "2016-03-02 12:34:56.5");
    EXPECT_EQ(LocalTimeUtil::getLocalTimeWithNormal(std::to_string(seconds) + "250"),
              "2016-03-02 12:34:56.250");
    clock().set(shanghai(2016, 3, 2, 12, 34, 56) + 0.042);
    // Empty text stands for the current moment. On this path the milliseconds keep their leading
    // zero, .042, unlike the 005 above.
    EXPECT_EQ(LocalTimeUtil::getLocalTimeWithNormal(""), "2016-03-02 12:34:56.042");
}

// One feed row: the clock's time, the row's own time and the label expected, with both times as
// device-zone text.
struct FeedCase {
    const char* now;
    const char* row;
    const char* label;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FeedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FeedCase& feed, std::ostream* out) {
    *out << "row " << feed.row << " at " << feed.now;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class FeedLabelTest : public LocalTimeUtilTest, public ::testing::WithParamInterface<FeedCase> {};

// The label depends on the calendar, not on elapsed time alone: 10:59 seen at 11:01 is one hour
// ago, and 23:50 seen at 00:10 already gets its weekday. Earlier days of the same Monday-based
// week show the weekday, so from Wednesday the 16th, Monday the 14th is 周1 but Sunday the 13th is
// 3天前. Days are counted within the month; 28 February seen on 1 March shows its date and time. A
// row a year back shows just the year, and unreadable text gives an empty label.
TEST_P(FeedLabelTest, LabelsRowsByCalendarDays) {
    const FeedCase& feed = GetParam();
    const auto now = LocalTimeUtil::dateFrom(feed.now);
    // Stops a mistyped clock text here, before it could be dereferenced or lead to a misleading
    // label.
    ASSERT_TRUE(now);
    clock().set(*now);
    EXPECT_EQ(LocalTimeUtil::getFinalTime(feed.row), feed.label) << "at " << feed.now << " for " << feed.row;
}

// 2016-03-16 is a Wednesday; 2016-03-01 a Tuesday; 2016-01-01 a Friday.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, FeedLabelTest,
    ::testing::Values(
        FeedCase{"2016-03-16 12:00:00", "2016-03-16 12:00:00", "刚刚"},
        FeedCase{"2016-03-16 12:05:00", "2016-03-16 12:02:30", "3分钟前"},
        FeedCase{"2016-03-16 11:01:00", "2016-03-16 10:59:00", "1小时前"},  // hours win over minutes
        FeedCase{"2016-03-16 12:00:00", "2016-03-16 12:30:00", "刚刚"},     // a little ahead of the clock
        FeedCase{"2016-03-16 12:00:00", "2016-03-18 08:00:00", "刚刚"},
        FeedCase{"2016-03-16 00:10:00", "2016-03-15 23:50:00", "周2"},  // yesterday, twenty minutes ago
        FeedCase{"2016-03-16 12:00:00", "2016-03-14 10:00:00", "周1"},
        FeedCase{"2016-03-16 12:00:00", "2016-03-14 14:00:00", "周1"},    // later in the day than now
        FeedCase{"2016-03-16 12:00:00", "2016-03-13 10:00:00", "3天前"},  // the Sunday before
        FeedCase{"2016-03-16 12:00:00", "2016-03-10 12:00:00", "6天前"},
        FeedCase{"2016-03-16 12:00:00", "2016-03-06 09:00:00", "10天前"},
        FeedCase{"2016-03-16 12:00:00", "2016-02-16 12:00:00", "2016-02-16 12:00"},  // same day number
        FeedCase{"2016-03-16 12:00:00", "2016-02-29 08:00:00", "2016-02-29 08:00"},
        FeedCase{"2016-03-16 12:00:00", "2015-03-16 12:00:00", "2015年"},  // same month number
        FeedCase{"2016-03-16 12:00:00", "2014-12-01 00:00:00", "2014年"},
        FeedCase{"2016-03-01 10:00:00", "2016-02-29 09:00:00", "周1"},  // across a month start
        FeedCase{"2016-03-01 10:00:00", "2016-02-28 09:00:00", "2016-02-28 09:00"},
        FeedCase{"2016-01-01 10:00:00", "2015-12-31 22:00:00", "周4"},  // across a year start
        FeedCase{"2016-01-01 10:00:00", "2015-12-27 10:00:00", "2015-12-27 10:00"},
        FeedCase{"2016-03-16 12:00:00", "not a time", ""}));

TEST_F(LocalTimeUtilTest, WeekdayLabelsWhateverTheDeviceLanguage) {
    setNow(2016, 3, 16, 12);
    // Weekday names normally change with the locale; these labels have to keep the same form and
    // number under each one.
    for (const char* locale : {"zh_CN", "fr_FR", "ja_JP"}) {
        os::Device::current().setLocale(locale);
        EXPECT_EQ(LocalTimeUtil::getFinalTime("2016-03-14 10:00:00"), "周1") << locale;
        EXPECT_EQ(LocalTimeUtil::getFinalTime("2016-03-15 10:00:00"), "周2") << locale;
    }
}

TEST_F(LocalTimeUtilTest, TodayAndYesterdayCompareWholeDates) {
    // Every answer comes alike from the days told once, as for a page of posts.
    const auto isToday = [](std::string_view text) {
        const bool answer = LocalTimeUtil::isToday(text);
        // Asks recentDays() afresh on each call, since the tests below move the clock. A caller
        // keeping one result for a whole page must get the same answers as single calls do.
        EXPECT_EQ(LocalTimeUtil::recentDays().isToday(text), answer) << text;
        return answer;
    };
    const auto isYesterday = [](std::string_view text) {
        const bool answer = LocalTimeUtil::isYesterday(text);
        EXPECT_EQ(LocalTimeUtil::recentDays().isYesterday(text), answer) << text;
        return answer;
    };
    // Half past midnight on 1 March of a leap year: yesterday lies in another month, and that
    // month has 29 days.
    setNow(2016, 3, 1, 0, 30);
    EXPECT_TRUE(isToday("2016-03-01 00:00:00"));
    EXPECT_TRUE(isToday("2016-03-01"));
    // Same day number and same time, but a month earlier: matching on the day alone would say yes.
    EXPECT_FALSE(isToday("2016-02-01 00:30:00"));
    EXPECT_FALSE(isToday("2016-03"));

    EXPECT_TRUE(isYesterday("2016-02-29 23:00:00")) << "across a month start";
    EXPECT_FALSE(isYesterday("2016-02-28 23:00:00"));
    // Day 00 is what taking one from the day number would give; it must not pass for yesterday.
    EXPECT_FALSE(isYesterday("2016-03-00 23:00:00"));
    EXPECT_FALSE(isYesterday("2016-03-01 00:00:00"));
    EXPECT_FALSE(isYesterday("2016-02"));

    setNow(2016, 1, 1, 9);
    EXPECT_TRUE(isYesterday("2015-12-31 10:00:00")) << "across a year start";
    setNow(2016, 3, 16, 9);
    EXPECT_TRUE(isYesterday("2016-03-15 10:00:00"));
    EXPECT_TRUE(LocalTimeUtil::isTodayWith("2016-03-16"));
    // The day is matched as zero-padded text, so a month written as "3" does not match.
    EXPECT_FALSE(LocalTimeUtil::isTodayWith("2016-3-16"));
}

TEST_F(LocalTimeUtilTest, MinuteBucketKeys) {
    // Seconds round the minute up, and without a carry: 10:59:30 falls in 10:60, not 11:00. A full
    // minute stays as it is, so 10:07:00 gives 7 and one second more gives 8. The minute is not
    // padded, and text without seconds has no key.
    EXPECT_EQ(LocalTimeUtil::minuteBucketKey("2015-06-01 10:59:30"), "2015-06-01 10:60");
    EXPECT_EQ(LocalTimeUtil::minuteBucketKey("2015-06-01 10:07:00"), "2015-06-01 10:7");
    EXPECT_EQ(LocalTimeUtil::minuteBucketKey("2015-06-01 10:07:01"), "2015-06-01 10:8");
    EXPECT_EQ(LocalTimeUtil::minuteBucketKey("2015-06-01 10:07"), std::nullopt);
}

TEST_F(LocalTimeUtilTest, CoarseRelativeTexts) {
    setNow(2016, 3, 16, 12);
    // Whole units are counted and the rest is dropped: two days and an hour is 2天前, two and a half
    // hours is 2小时前. Less than an hour has one fixed text.
    EXPECT_EQ(LocalTimeUtil::specifyTime("2016-03-14 11:00:00"), "2天前");
    EXPECT_EQ(LocalTimeUtil::specifyTime("2016-03-16 09:30:00"), "2小时前");
    EXPECT_EQ(LocalTimeUtil::specifyTime("2016-03-16 11:30:00"), "1小时内");
    // A time ahead of the clock gives a negative count here, whereas getFinalTime answers 刚刚.
    EXPECT_EQ(LocalTimeUtil::specifyTime("2016-03-17 12:00:00"), "-1天前");
    EXPECT_EQ(LocalTimeUtil::specifyTime("garbage"), "");
}

TEST_F(LocalTimeUtilTest, SelectedMonthNeedsBothKeys) {
    // In UTC this moment is still 29 February, so "201603" also shows that the month is taken in
    // the device zone.
    setNow(2016, 3, 1, 0, 30);
    EXPECT_EQ(LocalTimeUtil::getCurrentMonth(), "201603");
    const auto defaults = os::UserDefaults::standard();
    // A year without a month is not used, and the current month stands. The year is stored as a
    // number and the month as text, and both forms must be readable.
    defaults->setObject("KEY_SELECTED_YEAR", 2015);
    EXPECT_EQ(LocalTimeUtil::getCurrentMonth(), "201603");
    defaults->setObject("KEY_SELECTED_MONTH", "11");
    EXPECT_EQ(LocalTimeUtil::getCurrentMonth(), "201511");
}

TEST_F(LocalTimeUtilTest, SameWeekStartsOnMonday) {
    // The first and the last minute of one week. The next pair is a single minute apart but
    // crosses from Sunday into Monday.
    EXPECT_TRUE(LocalTimeUtil::isInSameWeek_with(shanghai(2016, 3, 14, 0, 0), shanghai(2016, 3, 20, 23, 59)));
    EXPECT_FALSE(
        LocalTimeUtil::isInSameWeek_with(shanghai(2016, 3, 13, 23, 59), shanghai(2016, 3, 14, 0, 0)));
    // The same date a year apart: agreeing on month and day is not enough.
    EXPECT_FALSE(LocalTimeUtil::isInSameWeek_with(shanghai(2015, 3, 16), shanghai(2016, 3, 16)));
}

// Four threads format moments a whole day apart, so text from a formatter shared without care
// would show up as a wrong date or second.
TEST_F(LocalTimeUtilTest, EachThreadFormatsWithItsOwnFormatter) {
    const os::Seconds base = shanghai(2016, 3, 16, 12);
    // Sized before the threads start: each worker appends to its own inner vector and the outer
    // one never moves, so no lock is needed.
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (std::size_t worker = 0; worker < results.size(); ++worker) {
        // The worker number is captured by value because the loop changes it while the thread
        // runs.
        threads.emplace_back([&, worker] {
            for (int64_t step = 0; step < 100; ++step) {
                const auto moment = static_cast<int64_t>(base) + static_cast<int64_t>(worker) * 86400 + step;
                results[worker].push_back(LocalTimeUtil::getLocalTimeWith(moment));
            }
        });
    }
    // Joining comes before the results are read; it also has to come before the threads are
    // destroyed, which would end the program if one were still joinable.
    for (auto& thread : threads) {
        thread.join();
    }
    for (std::size_t worker = 0; worker < results.size(); ++worker) {
        for (int64_t step = 0; step < 100; ++step) {
            const auto moment = static_cast<int64_t>(base) + static_cast<int64_t>(worker) * 86400 + step;
            // The expected texts are made on this thread once the workers are done. ASSERT stops
            // at the first mismatch, where EXPECT could report 400.
            ASSERT_EQ(results[worker][static_cast<std::size_t>(step)],
                      LocalTimeUtil::getLocalTimeWith(moment));
        }
    }
}

}  // namespace
}  // namespace lumesca
