/*
 * Checks the log files of the kit: how runs are numbered and shifted, how a file's size is
 * bounded, and how a logged line looks. The first two tests use IMLogFiles directly, where one
 * object stands for one run; the last goes through IMLog and the fixture's own run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "HalyardFixture.h"
#include "halyard/IMLog.h"
#include "halyard/IMLogFiles.h"
#include "platform/os/Files.h"

namespace {

using halyard::IMLogFiles;

class IMLogTest : public lumesca::test::HalyardFixture {
  protected:
    std::filesystem::path documents() const { return home() / "Documents"; }
    std::string fileOfRun(int number) const {
        return os::readFile(IMLogFiles::fileOfRun(documents(), number)).value_or("<missing>");
    }
};

TEST_F(IMLogTest, KeepsTheLastThirtyOneRunsNewestFirst) {
    std::filesystem::create_directories(documents());
    for (int run = 1; run <= 32; ++run) {
        // A new object is a new run, and its first append shifts the older files up by one. After
        // 32 runs, number 0 holds run 32 and number 30 holds run 2; run 1 has dropped out.
        IMLogFiles files(documents());
        files.append("run " + std::to_string(run));
    }
    for (int number = 0; number <= 30; ++number) {
        EXPECT_EQ(fileOfRun(number), "run " + std::to_string(32 - number) + "\n") << number;
    }
    EXPECT_FALSE(std::filesystem::exists(IMLogFiles::fileOfRun(documents(), 31)));

    { IMLogFiles silent(documents()); }
    EXPECT_EQ(fileOfRun(0), "run 32\n") << "a run that logs nothing leaves the files where they are";
}

TEST_F(IMLogTest, ARunsFileStopsGrowingAtItsLimit) {
    std::filesystem::create_directories(documents());
    IMLogFiles files(documents(), 100);
    for (int i = 0; i < 50; ++i) {
        files.append("line " + std::to_string(i));
    }
    const std::string written = fileOfRun(0);
    // The limit is 100 bytes; the other 80 leave room for the line that crosses it and for the
    // closing notice.
    EXPECT_LE(written.size(), 100u + 80u);
    EXPECT_TRUE(written.starts_with("line 0\nline 1\n"));
    EXPECT_NE(written.find("log file limit reached"), std::string::npos);
    EXPECT_EQ(written.find("line 49"), std::string::npos);
}

TEST_F(IMLogTest, LinesReachTheCurrentRunsFileWithALocalTimeStamp) {
    clock().advance(0.5);
    halyard::IMLog("didConnect {}", 0);
    halyard::IMLog("{}", "second");
    // Flushing before the read makes sure both lines have reached the file.
    halyard::IMLogFlush();
    const std::string written = fileOfRun(0);
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:[ \d]\d\.\d{3} didConnect 0\n\d{4}-\d\d-\d\d \d\d:\d\d:[ \d]\d\.\d{3} second\n)");
    EXPECT_TRUE(std::regex_match(written, line)) << written;
    EXPECT_NE(written.find(": 9.500 "), std::string::npos) << "9.5 s past the minute, seconds space-padded";
}

}  // namespace
