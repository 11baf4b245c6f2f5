#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/KillRun.h"
#include "support/ScopedEnvironment.h"

namespace lumesca::test {
namespace {

std::vector<std::uint64_t> killSeedsUnder(const char* part) {
    const ScopedEnvironment setting("LUMESCA_TEST_PART", part);
    return killSeeds(100, 7);
}

// A kill test run as several ctest entries still makes every kill once: the parts split the seeds between
// them without a gap or an overlap, and a part the build did not mean is read as the whole run.
TEST(KillSeedsTest, ThePartsOfARunMakeEveryKillOnce) {
    const std::vector<std::uint64_t> whole{100, 101, 102, 103, 104, 105, 106};
    ASSERT_EQ(killSeedsUnder(nullptr), whole);

    for (const int count : {2, 3, 7}) {
        std::vector<std::uint64_t> joined;
        for (int index = 0; index < count; ++index) {
            const auto part = killSeedsUnder((std::to_string(index) + "/" + std::to_string(count)).c_str());
            EXPECT_FALSE(part.empty()) << index << "/" << count;
            joined.insert(joined.end(), part.begin(), part.end());
        }
        std::sort(joined.begin(), joined.end());
        EXPECT_EQ(joined, whole) << count << " parts";
    }

    for (const char* unmeant : {"", "1", "2/2", "-1/2", "1/0", "1/2x", "a/b", "0/"}) {
        EXPECT_EQ(killSeedsUnder(unmeant), whole) << '"' << unmeant << '"';
    }
}

TEST(KillSeedsTest, OneSeedAskedForRunsAloneWhateverThePart) {
    const ScopedEnvironment seed("LUMESCA_KILL_SEED", "104");
    EXPECT_EQ(killSeedsUnder("1/2"), std::vector<std::uint64_t>{104});
}

}  // namespace
}  // namespace lumesca::test
