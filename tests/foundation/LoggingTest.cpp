/*
 * Checks the log macros from call to output: the line layout with level, source and line number,
 * the masking of secrets, and the rolling file that Logging::setUp opens. Tests of the layout read
 * lines through a LogCapture, which must exist before the first message. The file test calls setUp
 * first and reads the file back.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/Log.h"
#include "foundation/Logging.h"
#include "platform/os/Sandbox.h"
#include "support/LogCapture.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

void logFromANamedFunction(unsigned& line) {
    // Names the line of the macro just below, so nothing may come between the two.
    line = __LINE__ + 1;
    LOG_WARN("disk nearly full: {} MB left", 12);
}

TEST(LoggingTest, MacrosCaptureFileFunctionAndLine) {
    test::LogCapture log;
    unsigned line = 0;
    logFromANamedFunction(line);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    // Just the tail is compared; what stands before the level is left open.
    const std::string expectedTail = "|W| [LoggingTest logFromANamedFunction] #第" + std::to_string(line) +
                                     "行: disk nearly full: 12 MB left";
    EXPECT_TRUE(lines[0].ends_with(expectedTail)) << lines[0];
}

TEST(LoggingTest, EveryLevelReachesTheSinks) {
    test::LogCapture log;
    LOG_ERROR("e");
    LOG_WARN("w");
    LOG_INFO("i");
    LOG_DEBUG("d");
    LOG_VERBOSE("v");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 5u);
    const char* letters[] = {"|E|", "|W|", "|I|", "|D|", "|V|"};
    // Relies on the lines arriving in the order of the calls above.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        EXPECT_NE(lines[index].find(letters[index]), std::string::npos) << lines[index];
    }
}

TEST(LoggingTest, SecretsAreMaskedToTheirLength) {
    EXPECT_EQ(logging::maskSecret(""), "");
    const std::string masked = logging::maskSecret("f00dface-token");
    EXPECT_EQ(masked.find("f00dface"), std::string::npos);
    // "f00dface-token" has 14 characters: the length may show, the text may not.
    EXPECT_NE(masked.find("14"), std::string::npos);
}

class LoggingFilesTest : public test::SandboxFixture {};

TEST_F(LoggingFilesTest, SetUpWritesRollingFilesUnderDocumentsDDLogs) {
    ASSERT_TRUE(Logging::setUp());
    const auto documents = os::Sandbox::documents();
    LOG_INFO("written to the file {}", 1);

    const auto file = Logging::logDirectory(documents) / "lumesca.log";
    EXPECT_EQ(Logging::logDirectory(documents), documents / "DDLogs");
    // Read straight after the call, so the message must already have reached the file.
    std::ifstream stream(file);
    std::stringstream contents;
    contents << stream.rdbuf();
    EXPECT_NE(contents.str().find("|I| [LoggingTest TestBody] #第"), std::string::npos) << contents.str();
    EXPECT_NE(contents.str().find("行: written to the file 1\n"), std::string::npos) << contents.str();
}

TEST(LoggingTest, SetUpReportsAFolderThatCannotBeMade) {
    // A plain file stands where the parent folder should be, so no folder can be made below it.
    // The process id keeps parallel runs apart.
    const auto blocker =
        std::filesystem::temp_directory_path() / ("lumesca-logging-file-" + std::to_string(getpid()));
    std::ofstream(blocker) << "a file where the Documents folder should be";
    EXPECT_FALSE(Logging::setUp(blocker));
    std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace lumesca
