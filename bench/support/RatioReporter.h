#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace lumesca::bench {

// The console report, followed by one line per pair of benchmarks named "<case>/ours" and "<case>/raw":
// how many times longer our path takes than the raw library's (1.00 is no overhead), by wall time. When the
// benchmarks were repeated it gives two ratios: of each side's fastest repetition, and of their medians.
// Other work on a shared machine only slows a repetition down, and it comes and goes while a pair runs, so
// the two sides' medians can fall on either side of a busy spell; the fastest repetitions are those it
// disturbed least, and their ratio is the one the report leads with. Where the two differ much, the
// machine was busy while the pair ran.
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
// unless it fixes its own iterations), interleaved at random with the others: a busy spell on a shared
// machine then weighs on both sides of a ratio alike, and each side has many chances at a quiet moment.
int runWithRatios(int argc, char** argv);

}  // namespace lumesca::bench
