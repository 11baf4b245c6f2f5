#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LocalStackProcess.h"
#include "SchoolStore.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {

// What one scripted run of the client did: its exit status (nothing when it had to be killed) and what it
// printed on standard output and error together; and, for a failure message, that with the sanitizers'
// reports its log folder holds.
struct ScriptedDay {
    std::optional<int> status;
    std::string output;
    std::string exitReport;
};

// `lumesca --script FILE --strict` run against a LocalStackProcess, failing at a screen that says a request
// failed, each run in a sandbox of its own under the scratch folder (its pictures beside it in
// "<home>-pictures"), with the photo album holding examples/class-photo.jpg and a voice in the microphone.
// Several scripts may run one after another against one stack (the teacher's day, then the parent's), and
// the stack may be stopped and started again on the same data folder. Every wait is bounded: a run that
// hangs is killed and fails.
class ScriptedDayFixture : public ::testing::Test {
  protected:
    // The longest one scripted day may take on a busy machine under the sanitizers; a run ends as soon as
    // its script does.
    static constexpr double kDayCeilingSeconds = 600;
    // What the app shows when a request fails: no scripted day against the stack may see it.
    static constexpr const char* kRequestFailed = "请求失败";

    void TearDown() override;

    // Starts the stack on data(); fails the test when it does not become ready.
    void startStack(std::vector<std::string> extraArguments = {});
    // Ends it with SIGTERM; whether it ended with status 0, and when not, what it wrote.
    ::testing::AssertionResult stopStack();
    LocalStackProcess* stack() const { return stack_.get(); }
    // Everything the last stopped stack wrote, to its end.
    const std::string& stoppedStackOutput() const { return stoppedStackOutput_; }

    // From now on a screen that says a request failed does not fail the run: against a stack that fails
    // requests on purpose, saying so is what the app should do.
    void allowFailedRequests() { failOnRequestFailure_ = false; }
    // From now on a run saves pictures on its `shot` lines only, not whenever the top screen changes: for a
    // test that judges only the screens its script names.
    void pictureShotsOnly() { shotsOnly_ = true; }
    // From now on a screen that shows one of `texts` fails the run, even for a moment during a wait.
    void failOn(const std::vector<std::string>& texts) {
        failingTexts_.insert(failingTexts_.end(), texts.begin(), texts.end());
    }

    // Runs a script file, or a script's text, in the sandbox `home`, to its end.
    ScriptedDay runScriptFile(const std::filesystem::path& script, const std::string& home);
    ScriptedDay runScriptText(const std::string& text, const std::string& home);

    std::filesystem::path data() const { return scratch_ / "data"; }
    // The school the stack keeps in data(), opened anew: what the runs left there.
    std::unique_ptr<localstack::SchoolStore> school() const;
    std::filesystem::path scratch() const { return scratch_.path(); }
    // A file of the repository's examples folder.
    static std::filesystem::path example(const std::string& name);
    // The screens a run printed ("screen: <class>" up to the empty line that ends each), in order.
    static std::vector<std::string> printedScreens(const std::string& output);

  private:
    ScratchDirectory scratch_{"lumesca-scripted-day"};
    std::unique_ptr<LocalStackProcess> stack_;
    std::string stoppedStackOutput_;
    int scripts_ = 0;
    bool failOnRequestFailure_ = true;
    bool shotsOnly_ = false;
    std::vector<std::string> failingTexts_;
};

}  // namespace lumesca::test
