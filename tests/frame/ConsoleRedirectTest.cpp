/*
 * Launches the app with the output streams posing as a terminal or not, and checks where the
 * output and uncaught exceptions end up. The terminal answer has to be set before launch(), since
 * the launch acts on it: without a terminal it redirects the streams and installs the exception
 * handler. raiseUncaught then goes through that handler to a record in the same Log folder.
 */
#include <gtest/gtest.h>

#include <regex>

#include "AppLaunchFixture.h"
#include "foundation/LocalTimeUtil.h"
#include "frame/DocumentLogFolder.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"

namespace lumesca::test {
namespace {

class ConsoleRedirectTest : public AppLaunchFixture {
  protected:
    static std::filesystem::path logFolder() { return os::Sandbox::documents() / "Log"; }
    static os::UncaughtException exception(std::string reason) {
        return {"std::out_of_range", std::move(reason), {"0 lumesca 0x1 main", "1 libc 0x2 start"}};
    }
};

TEST_F(ConsoleRedirectTest, WithATerminalNothingMovesAndNoLogFolderIsMade) {
    streams.setOutputTerminal(true);
    launch();
    EXPECT_TRUE(streams.redirections().empty());
    EXPECT_FALSE(streams.hasUncaughtExceptionHandler());
    EXPECT_FALSE(std::filesystem::exists(logFolder()));
}

TEST_F(ConsoleRedirectTest, WithoutATerminalBothStreamsGoToALogFileNamedAfterTheStart) {
    streams.setOutputTerminal(false);
    // Read before the launch and compared to the second with the file's name, so nothing may
    // advance the clock between here and launch().
    const std::string start = LocalTimeUtil::getCurrentTime();
    launch();
    ASSERT_EQ(streams.redirections().size(), 1u);
    const auto file = streams.redirections()[0];
    EXPECT_EQ(file.parent_path(), logFolder());
    EXPECT_EQ(file.filename().string(), start + ".log");
    EXPECT_TRUE(std::regex_match(file.filename().string(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.log)")));
    EXPECT_TRUE(std::filesystem::is_directory(logFolder()));
    EXPECT_TRUE(streams.hasUncaughtExceptionHandler());
}

TEST_F(ConsoleRedirectTest, UncaughtExceptionsAreAppendedToTheirRecordFile) {
    streams.setOutputTerminal(false);
    launch();
    const std::string time = LocalTimeUtil::getCurrentTime();
    ASSERT_TRUE(streams.raiseUncaught(exception("vector::at")));
    // Gives the second record a different time, so the match below also proves that a record
    // carries the time of its own exception.
    advance(61);
    const std::string later = LocalTimeUtil::getCurrentTime();
    ASSERT_TRUE(streams.raiseUncaught(exception("second")));

    // The whole file is compared: a second exception that replaced the first record, or wrote
    // anything between the two, would fail here.
    const auto content = os::readFile(logFolder() / "UncaughtException.log");
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(
        *content,
        "<- " + time +
            " ->[ Uncaught Exception ]\r\nName: std::out_of_range, Reason: vector::at\r\n"
            "[ Fe Symbols Start ]\r\n0 lumesca 0x1 main\r\n1 libc 0x2 start\r\n[ Fe Symbols End ]\r\n\r\n"
            "<- " +
            later +
            " ->[ Uncaught Exception ]\r\nName: std::out_of_range, Reason: second\r\n"
            "[ Fe Symbols Start ]\r\n0 lumesca 0x1 main\r\n1 libc 0x2 start\r\n[ Fe Symbols End ]\r\n\r\n");
}

}  // namespace
}  // namespace lumesca::test
