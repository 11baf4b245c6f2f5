#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

class LumescaExecutableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every server on a loopback port where nothing listens, so nothing leaves the machine.
        std::ofstream(config()) << nlohmann::json{{"servers",
                                                   {{"terminalGateway", "127.0.0.1:1"},
                                                    {"statisticsCollector", "127.0.0.1:1"},
                                                    {"apiServer", "127.0.0.1:1"}}}}
                                       .dump();
    }

    std::filesystem::path home() const { return scratch_ / "home"; }
    std::filesystem::path config() const { return scratch_ / "config.json"; }

    static std::unique_ptr<ChildProcess> run(const std::vector<std::string>& arguments) {
        // A developer's own settings must not decide where the run looks or sends.
        return ChildProcess::start(
            LUMESCA_EXECUTABLE, arguments,
            {{"LUMESCA_HOME", ""}, {"LUMESCA_CONFIG", ""}, {"LUMESCA_STATISTICS_HOST", ""}});
    }
    std::unique_ptr<ChildProcess> runPrintingScreens() const {
        return run({"--home", home().string(), "--config", config().string(), "--print-screen"});
    }

  private:
    ScratchDirectory scratch_{"lumesca-app-test"};
};

TEST_F(LumescaExecutableTest, PrintsTheFirstScreenAndEndsCleanlyOnEitherSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const auto app = runPrintingScreens();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(app->readUntil("\n\n", kRealTimeCeilingSeconds)) << app->output();
        const std::string& printed = app->output();
        EXPECT_TRUE(printed.starts_with("screen: ")) << printed;
        EXPECT_NE(printed.find("\nWindow (0, 0, 375, 667)\n"), std::string::npos) << printed;

        ASSERT_TRUE(app->sendSignal(signal));
        EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0);
    }
}

TEST_F(LumescaExecutableTest, FirstLaunchShowsTheLoginScreenWithTheIntroductionOverIt) {
    const auto app = runPrintingScreens();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->readUntil("\n\n", kRealTimeCeilingSeconds)) << app->output();
    const std::string& printed = app->output();
    EXPECT_TRUE(printed.starts_with("screen: NewFeatureViewController\n")) << printed;
    // The login screen's tree, then the introduction's over it, its three pages in order.
    const auto login = printed.find(" screen=LoginNewController\n");
    const auto account = printed.find("\"Lumesca(原Skolva)帐号/手机号码\"");
    const auto introduction = printed.find(" screen=NewFeatureViewController\n");
    ASSERT_NE(login, std::string::npos) << printed;
    ASSERT_NE(introduction, std::string::npos) << printed;
    EXPECT_LT(login, account) << printed;
    EXPECT_LT(account, introduction) << printed;
    std::vector<std::string> pages;
    const std::string marker = " image=welcome_";
    for (auto at = printed.find(marker, introduction); at != std::string::npos;
         at = printed.find(marker, at + 1)) {
        std::string name = printed.substr(at + marker.size(), printed.find('\n', at) - at - marker.size());
        pages.push_back(name.substr(0, name.rfind(".jpg")));
    }
    ASSERT_EQ(pages.size(), 3u) << printed;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        EXPECT_TRUE(pages[index].ends_with("_" + std::to_string(index + 1))) << pages[index];
    }
    ASSERT_TRUE(app->sendSignal(SIGTERM));
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0);
}

TEST_F(LumescaExecutableTest, StartsInTheGivenSandboxWithItsOwnOutputInTheLogFolder) {
    const auto app = runPrintingScreens();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->readUntil("\n\n", kRealTimeCeilingSeconds)) << app->output();
    ASSERT_TRUE(app->sendSignal(SIGTERM));
    ASSERT_EQ(app->wait(kRealTimeCeilingSeconds), 0);

    EXPECT_TRUE(std::filesystem::exists(home() / "Documents" / "v1lumesca.db"));
    EXPECT_TRUE(std::filesystem::exists(home() / "Documents" / "DDLogs"));
    // Standard output is a pipe, not a terminal: the app's own lines went to Documents/Log, and only the
    // screens came through the pipe.
    std::size_t logFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home() / "Documents" / "Log")) {
        logFiles += entry.path().extension() == ".log" ? 1 : 0;
        EXPECT_GT(entry.file_size(), 0u) << entry.path();
    }
    EXPECT_EQ(logFiles, 1u);
    EXPECT_EQ(app->output().find("|D|"), std::string::npos) << app->output();
}

TEST_F(LumescaExecutableTest, HelpExplainsTheOptionsAndStartsNothing) {
    const auto app = run({"--help", "--home", home().string()});
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0);
    for (const char* option : {"--home", "--config", "--print-screen", "--help", "SIGTERM"}) {
        EXPECT_NE(app->output().find(option), std::string::npos) << option;
    }
    EXPECT_FALSE(std::filesystem::exists(home()));
}

TEST_F(LumescaExecutableTest, RefusesWhatItDoesNotUnderstand) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"--home"},
          std::vector<std::string>{"--config", (home() / "missing.json").string()}}) {
        SCOPED_TRACE(arguments.front());
        const auto app = run(arguments);
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
        EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 2);
        EXPECT_TRUE(app->output().empty()) << app->output();
    }
}

}  // namespace
}  // namespace lumesca::test
