#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace lumesca::bench {

// The console report, followed by one line per pair of benchmarks named "<case>/ours" and "<case>/raw":
// how many times longer our path takes than the raw library's (1.00 is no overhead), by wall time. When the
// benchmarks were repeated it gives two ratios: of the two sides' medians, the one it leads with, and of each
// side's fastest repetition. Other work on a shared machine comes and goes in spells of seconds; over many
// short repetitions interleaved at random, both sides meet its quiet and busy spells in the same proportion,
// so their medians compare like with like, while a fastest repetition can be one lucky moment. Where the
// two ratios differ much, the machine was busy while the pair ran.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    struct Timing {
        double fastest = 0;
        double median = 0;
    };
    struct Pair {
        Timing ours;
        Timing raw;
    };
    std::map<std::string, Pair> pairs_;
};

// Runs the benchmarks registered so far with a RatioReporter; the body of a benchmark program's main().
// Unless the command line says otherwise, each benchmark runs 25 short times (a tenth of a second each,
// unless it fixes its own iterations), interleaved at random with the others, so that a busy spell on a
// shared machine weighs on both sides of a ratio alike.
int runWithRatios(int argc, char** argv);

}  // namespace lumesca::bench
