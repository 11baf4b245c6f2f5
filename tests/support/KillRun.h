#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lumesca::test {

// Kills a program doing real work at a point a seed chooses, for tests that reopen what it left behind.
//
// The program writes "committed <n>" on its standard output, one line each, once its n-th logical write
// has returned, counting from the `first` it is given. The seed picks how many of those lines to wait for
// (at least one and at most `mostCommits`); SIGKILL follows at once, landing somewhere in a later write, and
// then everything the program wrote before it died is read. The same seed and `first` repeat the same run;
// where inside a write the signal lands still varies a little with the machine's load, so every outcome
// must hold whatever the point.
struct KillPlan {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // given first; then "<first>"
    std::map<std::string, std::string> environment;
    int mostCommits = 6;
};

struct KillOutcome {
    std::uint64_t seed = 0;
    // The last "committed" line the program wrote; `first - 1` when it wrote none.
    long long lastCommitted = -1;
    // The program ended by the signal (false: it ended on its own, its output tells how).
    bool killed = false;
    // Why the run could not be made; empty when it was.
    std::string failure;
    std::string output;
};

// Runs the program once and kills it (see above).
KillOutcome runAndKill(const KillPlan& plan, std::uint64_t seed, long long first);

// The number of kills a test makes of one store: `ciCount`, or the number in LUMESCA_KILLS for a longer
// local run.
int killCount(int ciCount);

// The seeds of a kill run, `count` of them from `base`; LUMESCA_KILL_SEED=<seed> runs that one alone, to
// repeat a failure.
std::vector<std::uint64_t> killSeeds(std::uint64_t base, int count);

}  // namespace lumesca::test
