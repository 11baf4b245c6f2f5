/*
 * Checks the text that Formatter makes of a log entry and the time of day that LogTimeFormatter
 * puts at its head. The fixture gives the formatter a UTC clock face, so expected lines hold on a
 * machine in another zone; the zone test builds its own time formatters instead.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include "foundation/Formatter.h"

namespace lumesca {
namespace {

// 2016-05-04 10:20:30.125 UTC.
constexpr double kMoment = 1462357230.125;

LogEntry entryAt(double moment, unsigned flag, unsigned line, std::string_view message) {
    LogEntry entry;
    entry.timestamp = moment;
    entry.flag = flag;
    entry.file = "HomeworkViewController";
    entry.function = "viewDidLoad";
    entry.line = line;
    entry.message = message;
    return entry;
}

class FormatterTest : public ::testing::Test {
  protected:
    FormatterTest() { formatter.setThreadUnsafeDateFormatter(std::make_shared<LogTimeFormatter>("UTC")); }

    Formatter formatter;
};

TEST_F(FormatterTest, WritesTheAppsLine) {
    EXPECT_EQ(formatter.formatLogMessage(entryAt(kMoment, 8, 17, "abc")),
              "10:20:30.125 |D| [HomeworkViewController viewDidLoad] #第17行: abc");
}

TEST_F(FormatterTest, LevelLetters) {
    // Levels are single bits matched as a whole value: 24 is 8 + 16 and 3 is 1 + 2, and both give
    // "?" rather than the letter of either bit.
    const std::pair<unsigned, const char*> cases[] = {{1, "E"}, {2, "W"}, {4, "I"},  {8, "D"}, {16, "V"},
                                                      {3, "?"}, {0, "?"}, {32, "?"}, {24, "?"}};
    for (const auto& [flag, letter] : cases) {
        EXPECT_EQ(Formatter::levelLetter(flag), letter) << flag;
        EXPECT_NE(
            formatter.formatLogMessage(entryAt(kMoment, flag, 1, "")).find(std::string("|") + letter + "|"),
            std::string::npos);
    }
}

TEST_F(FormatterTest, LineZeroAndEmptyMessage) {
    const std::string line = formatter.formatLogMessage(entryAt(kMoment, 4, 0, ""));
    EXPECT_TRUE(line.ends_with("#第0行: ")) << line;
}

TEST_F(FormatterTest, TimeIsTheDeviceZonesTimeOfDayWithMilliseconds) {
    const std::pair<const char*, const char*> cases[] = {
        {"UTC", "10:20:30.125"}, {"Asia/Shanghai", "18:20:30.125"}, {"America/New_York", "06:20:30.125"}};
    for (const auto& [zone, time] : cases) {
        // Must exist before the formatter is built and last through the call. New York is on
        // summer time in May, four hours behind UTC, hence 06:20.
        test::ScopedTimeZone device(zone);
        EXPECT_EQ(LogTimeFormatter().format(kMoment), time) << zone;
    }
    // Milliseconds are cut, not rounded: .1259 stays .125.
    EXPECT_EQ(LogTimeFormatter("UTC").format(kMoment + 0.0009), "10:20:30.125");
    EXPECT_EQ(LogTimeFormatter("UTC").format(1462320000.0), "00:00:00.000");
}

TEST_F(FormatterTest, OverlappingCallsFromSeveralSinksAgree) {
    const std::string expected = formatter.formatLogMessage(entryAt(kMoment, 2, 99, "warn"));
    std::vector<std::thread> sinks;
    // One counter per thread, so no two threads write the same element; they are read only after
    // the joins.
    std::vector<int> mismatches(4, 0);
    for (std::size_t sink = 0; sink < mismatches.size(); ++sink) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        sinks.emplace_back([&, sink] {
            for (int repeat = 0; repeat < 500; ++repeat) {
                if (formatter.formatLogMessage(entryAt(kMoment, 2, 99, "warn")) != expected) {
                    ++mismatches[sink];
                }
            }
        });
    }
    for (auto& sink : sinks) {
        sink.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace lumesca
