#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"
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
    // Through a shell, which is how a person pipes a script in and sees its complaints: `shell` is what
    // follows the command (redirections), `arguments` come after the sandbox and configuration.
    std::unique_ptr<ChildProcess> runThroughShell(const std::string& shell, const std::string& sandbox,
                                                  const std::vector<std::string>& arguments) const {
        std::vector<std::string> line{"-c", "exec \"$0\" \"$@\" " + shell, LUMESCA_EXECUTABLE,
                                      "--home",  (scratch_ / sandbox).string(),
                                      "--config", config().string()};
        line.insert(line.end(), arguments.begin(), arguments.end());
        return ChildProcess::start("/bin/sh", line,
                                   {{"LUMESCA_HOME", ""}, {"LUMESCA_CONFIG", ""}, {"LUMESCA_STATISTICS_HOST", ""}});
    }
    std::filesystem::path writeScript(const std::string& name, const std::string& text) const {
        const auto path = scratch_ / name;
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path scratch() const { return scratch_.path(); }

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
    EXPECT_TRUE(printed.starts_with("screen: NewFeatureViewController\nstatus bar: shown, light\n")) << printed;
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
    const auto mistyped = writeScript("mistyped.script", "shake\ntapp 登录\n");
    const auto blocked = writeScript("blocked", "a file where a folder should be");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"--home"},
          std::vector<std::string>{"--home="}, std::vector<std::string>{"extra"},
          std::vector<std::string>{"--config", (home() / "missing.json").string()},
          std::vector<std::string>{"--strict"},
          std::vector<std::string>{"--script", (home() / "missing.script").string()},
          std::vector<std::string>{"--script", mistyped.string()},
          std::vector<std::string>{"--screenshots", (blocked / "pictures").string()},
          std::vector<std::string>{"--album"},
          std::vector<std::string>{"--album", (home() / "missing.jpg").string()},
          std::vector<std::string>{"--album", blocked.string()},
          std::vector<std::string>{"--microphone", (home() / "missing.wav").string()}}) {
        SCOPED_TRACE(arguments.front());
        const auto app = run(arguments);
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
        EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 2);
        EXPECT_TRUE(app->output().empty()) << app->output();
    }
    // Nothing started: no sandbox was made.
    EXPECT_FALSE(std::filesystem::exists(home()));
}

TEST_F(LumescaExecutableTest, AStrictScriptThatFindsNothingEndsTheRunNamingItsLine) {
    const auto script = writeScript("strict.script", "# the introduction shows first\ntap 没有这个按钮\nshake\n");
    const auto app = runThroughShell("2>&1", "home", {"--script", script.string(), "--strict"});
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 1);
    EXPECT_NE(app->output().find("lumesca: script line 2: tap 没有这个按钮: \"没有这个按钮\" does not show; "
                                 "the screen shows"),
              std::string::npos)
        << app->output();
    // The complaint is said once: the run ended there.
    EXPECT_EQ(app->output().find("script line 3"), std::string::npos) << app->output();
}

TEST_F(LumescaExecutableTest, ReadsTheScriptFromStandardInputAndEndsWithIt) {
    // The introduction covers the login screen: its first page is all a person sees, and a shake needs no text.
    const auto script = writeScript("piped.script", "shake\nscreen\n");
    const auto app = runThroughShell("< " + script.string(), "home", {"--script", "-"});
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0);
    // Only the `screen` line printed: no --print-screen.
    EXPECT_TRUE(app->output().starts_with("screen: NewFeatureViewController\n")) << app->output();
    EXPECT_EQ(app->output().find("screen: ", 1), std::string::npos) << app->output();
}

TEST_F(LumescaExecutableTest, TheLoginScreensPictureIsTheScreenAtItsScaleAndTheSameInEveryRun) {
    // Past the three introduction pages to the login screen.
    const auto script = writeScript("login.script", "swipe left\nswipe left\nswipe left\nexpect 注册\nshot login\n");
    std::vector<std::string> pictures;
    for (const std::string run : {"first", "second"}) {
        SCOPED_TRACE(run);
        const auto folder = scratch() / (run + "-pictures");
        const auto app = runThroughShell("2>&1", run + "-home",
                                         {"--script", script.string(), "--strict", "--screenshots", folder.string()});
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
        ASSERT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << app->output();

        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names, (std::vector<std::string>{"001-NewFeatureViewController.png", "002-LoginNewController.png",
                                                   "003-login.png"}));
        const auto bytes = os::readFile(folder / "002-LoginNewController.png");
        ASSERT_TRUE(bytes);
        const auto picture =
            img::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 750);
        EXPECT_EQ(picture->height(), 1334);
        EXPECT_EQ(os::readFile(folder / "003-login.png"), bytes);
        pictures.push_back(*bytes);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

}  // namespace
}  // namespace lumesca::test
