#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AtlasKnownFaults.h"
#include "ScriptedDayFixture.h"
#include "platform/os/Files.h"
#include "support/LookCheck.h"

namespace lumesca::test {
namespace {

// One atlas: its script in examples/ and the sandbox it runs in.
struct Atlas {
    const char* script;
    const char* home;
};

constexpr Atlas kTeacherAtlas{"atlas-teacher.script", "teacher"};
constexpr Atlas kParentAtlas{"atlas-parent.script", "parent"};

// The names of the script's `shot` lines, in order.
std::vector<std::string> atlasShots(const std::filesystem::path& script) {
    std::vector<std::string> shots;
    const std::regex shot(R"(^\s*shot\s+(\S+)\s*$)");
    const auto text = os::readFile(script).value_or("");
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        std::smatch match;
        const std::string line = text.substr(start, end - start);
        if (std::regex_match(line, match, shot)) {
            shots.push_back(match[1]);
        }
        start = end + 1;
    }
    return shots;
}

// The picture a `shot NAME` line took ("NNN-NAME.png").
std::optional<std::filesystem::path> atlasPicture(const std::filesystem::path& folder,
                                                  const std::string& shot,
                                                  std::set<std::filesystem::path>& used) {
    std::set<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && name.ends_with("-" + shot + ".png") &&
            !used.contains(entry)) {
            pictures.insert(entry.path());
        }
    }
    if (pictures.empty()) {
        return std::nullopt;
    }
    used.insert(*pictures.begin());
    return *pictures.begin();
}

class AtlasTest : public ScriptedDayFixture {
  protected:
    void runAtlas(const Atlas& atlas);
};

void AtlasTest::runAtlas(const Atlas& atlas) {
    // The pictures taken whenever the top screen changes are judged by no one here, and drawing and
    // compressing them under the sanitizers was a fifth of the run.
    pictureShotsOnly();
    startStack();
    const auto run = runScriptFile(example(atlas.script), atlas.home);
    ASSERT_EQ(run.status, 0) << run.exitReport;

    const auto shots = atlasShots(example(atlas.script));
    ASSERT_FALSE(shots.empty());
    const auto folder = scratch() / (std::string(atlas.home) + "-pictures");
    std::set<std::filesystem::path> used;
    for (const auto& shot : shots) {
        const auto picture = atlasPicture(folder, shot, used);
        if (!picture) {
            ADD_FAILURE() << atlas.script << ": no picture of " << shot;
            continue;
        }
        for (const auto& finding : checkLookOfPicture(*picture)) {
            if (knownAtlasFault(finding) == nullptr) {
                ADD_FAILURE() << atlas.script << ", screen " << shot << ": " << finding.describe();
            }
        }
    }

    // Every request the atlas made was answered from the stack's rows.
    ASSERT_TRUE(stopStack());
    std::istringstream log(stoppedStackOutput());
    for (std::string line; std::getline(log, line);) {
        if (line.find("unanswered:") != std::string::npos) {
            ADD_FAILURE() << atlas.script << ": " << line;
        }
    }
}

// One test each, so that each runs as a test entry of its own beside the rest of the suite.
TEST_F(AtlasTest, EveryScreenOfTheTeachersOpensAndNoneLooksWrong) {
    runAtlas(kTeacherAtlas);
}

TEST_F(AtlasTest, EveryScreenOfTheParentsOpensAndNoneLooksWrong) {
    runAtlas(kParentAtlas);
}

}  // namespace
}  // namespace lumesca::test
