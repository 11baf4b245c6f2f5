#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace lumesca::bench {

// The console report of a run in rounds, and then one line per pair of benchmarks named "<case>/ours" and
// "<case>/raw": how many times longer our path takes than the raw library's (1.00 is no overhead), by wall
// time, three ways. "paired" is the median, over the rounds, of the ratio of the two sides' times in the same
// round; it leads, because other work on a shared machine comes and goes in spells of seconds, and the two
// sides of a round run back to back, in the same spell. "median" is the ratio of each side's median over
// all rounds: a spell that happens to take more of one side's rounds than of the other's moves it. "fastest"
// is the ratio of each side's fastest round, which can be one lucky moment. Where the three differ much, the
// machine was busy while the pair ran.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // The runs reported from now on belong to the next round.
    void beginRound() { ++round_; }
    // The cases run so far: a pair's case for each pair, a benchmark's own name for each benchmark unpaired.
    std::vector<std::string> cases() const;
    bool isUnpaired(const std::string& name) const;
    // The table of ratios, once every round has run.
    void printRatios() const;

    // The machine's description, once: every round's runs report it again.
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;

  private:
    // A side's time in each round that ran it: the mean of the round's repetitions, usually one.
    struct RoundTime {
        double total = 0;
        int repetitions = 0;
    };
    struct Side {
        std::map<int, RoundTime> rounds;
        std::map<int, double> times() const;
    };
    struct Pair {
        Side ours;
        Side raw;
    };
    std::map<std::string, Pair> pairs_;
    std::vector<std::string> unpaired_;
    int round_ = 0;
    bool contextReported_ = false;
};

// Runs the benchmarks registered so far with a RatioReporter; the body of a benchmark program's main().
// The run goes in rounds (25, or "--rounds=N"): the first runs every benchmark once in a random order, and
// each later one runs every case once, in a random order, a pair's two sides back to back in a random order
// of their own. Each run lasts a tenth of a second unless the command line or the benchmark says otherwise.
int runWithRatios(int argc, char** argv);

}  // namespace lumesca::bench
