#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace lumesca::bench {

// Console output, then one line per compared pair: benchmarks named "<work>/lumesca" and "<work>/raw"
// are the same work done by our code and by the raw library call, and the line gives their time ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    std::map<std::string, std::map<std::string, double>> secondsByWorkAndSide_;
};

// Runs the benchmarks named on the command line with a RatioReporter; the program's main.
int runComparisons(int argc, char** argv);

}  // namespace lumesca::bench
