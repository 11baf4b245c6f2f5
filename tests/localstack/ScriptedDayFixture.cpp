/*
 * Runs the lumesca program on a script against a stack process and hands back its exit status and
 * output. A test calls startStack() first, since a run takes its configuration and authority file
 * from the running stack; runScriptText() only writes a file and passes it to runScriptFile().
 * Stopping the stack saves its output and frees the slot, so it can be started again on the same
 * data.
 */
#include <gtest/gtest.h>

#include "ScriptedDayFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

// Stops a stack the test left running, so that a bad exit status still fails the test. After an
// explicit stopStack() there is nothing left to do.
void ScriptedDayFixture::TearDown() {
    if (stack_) {
        EXPECT_TRUE(stopStack());
    }
}

std::unique_ptr<localstack::SchoolStore> ScriptedDayFixture::school() const {
    std::string error;
    auto store = localstack::SchoolStore::open(data(), false, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

std::filesystem::path ScriptedDayFixture::example(const std::string& name) {
    return std::filesystem::path(LUMESCA_EXAMPLES) / name;
}

// A failed ASSERT leaves only this function, not the test that called it. A stack that did not
// become ready stays in stack_, so TearDown() still stops it.
void ScriptedDayFixture::startStack(std::vector<std::string> extraArguments) {
    ASSERT_FALSE(stack_) << "the stack runs already";
    stack_ = std::make_unique<LocalStackProcess>(data(), std::move(extraArguments));
    ASSERT_TRUE(stack_->ready()) << stack_->output();
}

::testing::AssertionResult ScriptedDayFixture::stopStack() {
    if (!stack_) {
        return ::testing::AssertionFailure() << "the stack was not running";
    }
    // Output and report are copied after the stop, when they are complete, and before reset()
    // destroys the process object that holds them.
    const auto status = stack_->stop();
    stoppedStackOutput_ = stack_->output();
    const auto report = stack_->exitReport();
    stack_.reset();
    // An empty status compares unequal to 0, so a stack that gave no status counts as a failure.
    if (status == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the stack ended with "
                                         << (status ? "status " + std::to_string(*status) : "no status") << "\n"
                                         << report;
}

// The shell takes the word after its command string as $0 and the rest as "$@", so exec replaces
// it with lumesca itself: the status waited for is the app's, and paths with spaces stay whole.
ScriptedDay ScriptedDayFixture::runScriptFile(const std::filesystem::path& script, const std::string& home) {
    if (!stack_) {
        ADD_FAILURE() << "start the stack first";
        return {};
    }
    // Through a shell, so the run's complaints on standard error come with what it prints.
    std::vector<std::string> line{"-c",
                                  "exec \"$0\" \"$@\" 2>&1",
                                  LUMESCA_EXECUTABLE,
                                  "--home",
                                  (scratch() / home).string(),
                                  "--script",
                                  script.string(),
                                  "--strict",
                                  "--screenshots",
                                  (scratch() / (home + "-pictures")).string(),
                                  "--album",
                                  example("class-photo.jpg").string(),
                                  "--microphone",
                                  "speech"};
    if (shotsOnly_) {
        line.emplace_back("--shots-only");
    }
    if (failOnRequestFailure_) {
        line.insert(line.end(), {"--fail-on", kRequestFailed});
    }
    // Each text gets its own --fail-on, so two texts add four arguments.
    for (const auto& text : failingTexts_) {
        line.insert(line.end(), {"--fail-on", text});
    }
    // A developer's own settings must not decide where the run looks or sends.
    const auto run = ChildProcess::start("/bin/sh", line,
                                         {{"LUMESCA_HOME", ""},
                                          {"LUMESCA_STATISTICS_HOST", ""},
                                          {"LUMESCA_CONFIG", stack_->configurationFile().string()},
                                          {"LUMESCA_CA_FILE", stack_->authorityFile().string()}});
    if (!run) {
        ADD_FAILURE() << "lumesca did not start";
        return {};
    }
    // The day's limit bounds the reading; the exit then has a limit of its own.
    run->readToEnd(kDayCeilingSeconds);
    const auto status = run->wait(kRealTimeCeilingSeconds);
    return {status, run->output(), appExitReport(*run, scratch() / home)};
}

ScriptedDay ScriptedDayFixture::runScriptText(const std::string& text, const std::string& home) {
    const auto script = scratch() / ("script-" + std::to_string(++scripts_) + ".script");
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the run reads it.
    std::ofstream(script) << text;
    return runScriptFile(script, home);
}

// Lines outside a screen are dropped. From "a", "screen: X", "b", "", "c" comes one entry,
// "screen: X\nb\n". A new "screen: " line also starts a new entry without an empty line before it,
// and a last screen cut off by the end of output is kept.
std::vector<std::string> ScriptedDayFixture::printedScreens(const std::string& output) {
    std::vector<std::string> screens;
    std::istringstream lines(output);
    bool inScreen = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("screen: ")) {
            screens.emplace_back();
            inScreen = true;
        } else if (line.empty()) {
            inScreen = false;
        }
        if (inScreen) {
            screens.back() += line + "\n";
        }
    }
    return screens;
}

}  // namespace lumesca::test
