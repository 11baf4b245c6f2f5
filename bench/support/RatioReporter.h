#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace lumesca::bench {

// The console report, followed by one line per pair of benchmarks named "<case>/ours" and "<case>/raw":
// how many times longer our path takes than the raw library's (1.00 is no overhead), from the median
// wall time when the benchmarks were repeated.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    struct Timing {
        double median = 0;
        double lastRun = 0;
        double best() const { return median > 0 ? median : lastRun; }
    };
    struct Pair {
        Timing ours;
        Timing raw;
    };
    std::map<std::string, Pair> pairs_;
};

// Runs the benchmarks registered so far with a RatioReporter; the body of a benchmark program's main().
// Unless the command line says otherwise, each benchmark runs 5 times, interleaved at random with the
// others, so that a noisy machine weighs on both sides of a ratio alike.
int runWithRatios(int argc, char** argv);

}  // namespace lumesca::bench
