#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/os/PartFiles.h"
#include "support/SandboxFixture.h"

namespace lumesca::test {
namespace {

class LeftoverSweepTest : public SandboxFixture {};

// What the sweep at launch removes is what no writer ever comes back to; a file it removed by mistake would
// be a store, a finished note or a download about to resume.
TEST_F(LeftoverSweepTest, RemovesOnlyWhatNoWriterComesBackTo) {
    struct Case {
        const char* file;
        bool removed;
    };
    const Case cases[] = {
        {"Library/Preferences/.lumesca.plist.Ab3xYz", true},   // a settings write cut short
        {"Library/Caches/img/deep/.8f2c.q1W2e3", true},        // in any folder below
        {"Documents/.v1lumesca.db.x9Y8z7", true},              // a first launch's database, half built
        {"Documents/.report.pdf.part-q1W2e3", true},           // a one-shot download
        {"Documents/upload/.1700000000001.opus.part", true},   // a chat recording
        {"Documents/voice/.note-3.spx.part", true},            // a voice note
        {"Documents/.report.pdf.part", false},                  // a download that resumes
        {"Library/Preferences/lumesca.plist", false},
        {"Documents/upload/1700000000001.opus", false},
        {"Documents/notes.Ab3xYz", false},                      // not hidden: not ours to judge
        {"Documents/.profile.toolong", false},                  // not six characters
        {"Documents/.profile.ab-c_d", false},                   // not what mkstemp makes
        {"Documents/.Ab3xYz", false},                           // no name before the suffix
        {"Documents/.spx.part", false},
    };
    for (const auto& testCase : cases) {
        const auto path = home() / testCase.file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "bytes";
    }
    std::size_t expected = 0;
    for (const auto& testCase : cases) {
        expected += testCase.removed ? 1 : 0;
    }

    EXPECT_EQ(os::sweepLeftoverTemporaries(home()), expected);
    for (const auto& testCase : cases) {
        EXPECT_EQ(std::filesystem::exists(home() / testCase.file), !testCase.removed) << testCase.file;
    }
    EXPECT_EQ(os::sweepLeftoverTemporaries(home() / "missing"), 0u);
}

}  // namespace
}  // namespace lumesca::test
