#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumesca::test {

class ChildProcess;

// Kills a program doing real work at a point a seed chooses, for tests that reopen what it left behind.
//
// The kill program is started once and serves every kill of a test: for each it forks a fresh worker that
// does the real writes on the sandbox it is given, writing "committed <n>" once its n-th logical write has
// returned, counting from the `first` it is given. The seed picks how many of those lines to wait for (at
// least one and at most `mostCommits`); the program sends SIGKILL to the worker at once, landing somewhere
// in a later write, and hands back everything the worker wrote before it died. A fork costs far less than
// starting the program afresh under the sanitizers, which is what lets a test make hundreds of kills.
//
// The same seed and `first` repeat the same run; where inside a write the signal lands still varies a
// little with the machine's load, so every outcome must hold whatever the point.
struct KillPlan {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    int mostCommits = 6;
};

struct KillOutcome {
    std::uint64_t seed = 0;
    // The last "committed" line the worker wrote; `first - 1` when it wrote none.
    long long lastCommitted = -1;
    // The worker ended by the signal (false: it ended on its own, its output tells how).
    bool killed = false;
    // Why the run could not be made; empty when it was.
    std::string failure;
    std::string output;
};

// The test's side: starts the kill program on the first kill and keeps it for the next ones.
class KillRunner {
  public:
    explicit KillRunner(KillPlan plan);
    KillRunner(const KillRunner&) = delete;
    KillRunner& operator=(const KillRunner&) = delete;
    ~KillRunner();

    // Runs one worker on the sandbox at `home` and kills it (see above).
    KillOutcome runAndKill(const std::filesystem::path& home, std::uint64_t seed, long long first);

  private:
    KillPlan plan_;
    std::unique_ptr<ChildProcess> program_;
    long long serial_ = 0;
};

// The number of kills a test makes of one store: `ciCount`, or the number in LUMESCA_KILLS for a longer
// local run.
int killCount(int ciCount);

// The seeds of a kill run, `count` of them from `base`, or this entry's share of them when ctest runs the test
// in parts (TestPart.h); LUMESCA_KILL_SEED=<seed> runs that one alone, to repeat a failure.
std::vector<std::uint64_t> killSeeds(std::uint64_t base, int count);

// The kill program's side.
//
// What a worker tells the program about its writes.
class KillReport {
  public:
    explicit KillReport(int channel) : channel_(channel) {}
    // Says the write of `generation` has returned.
    void committed(long long generation) const;

  private:
    int channel_;
};

// One worker's job: the writes from `first` on, to the sandbox at `home`; returns the exit status when it
// stops by itself (a write refused, or far more writes than any kill waits for).
using KillWork = std::function<int(const KillReport& report, const std::filesystem::path& home, long long first)>;

// The kill program's main loop: serves the KillRunner on standard input and output until its input ends,
// forking a worker that runs `work` for each kill. The worker's standard output goes nowhere. Call it
// before anything starts a thread: a fork copies the calling thread alone.
int serveKills(const KillWork& work);

}  // namespace lumesca::test
