#include "support/RatioReporter.h"

#include <cstdio>

namespace lumesca::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.iterations == 0) {
            continue;
        }
        const std::string name = run.run_name.str();
        const std::size_t slash = name.rfind('/');
        if (slash == std::string::npos) {
            continue;
        }
        secondsByWorkAndSide_[name.substr(0, slash)][name.substr(slash + 1)] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-40s %12s %12s %8s\n", "work", "lumesca", "raw", "ratio");
    for (const auto& [work, sides] : secondsByWorkAndSide_) {
        const auto ours = sides.find("lumesca");
        const auto raw = sides.find("raw");
        if (ours == sides.end() || raw == sides.end() || raw->second <= 0.0) {
            continue;
        }
        std::printf("%-40s %10.3fms %10.3fms %8.2f\n", work.c_str(), ours->second * 1e3, raw->second * 1e3,
                    ours->second / raw->second);
    }
}

int runComparisons(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace lumesca::bench
