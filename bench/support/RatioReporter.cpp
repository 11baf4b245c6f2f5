#include "support/RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace lumesca::bench {
namespace {

constexpr std::string_view kOursSuffix = "/ours";
constexpr std::string_view kRawSuffix = "/raw";

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The run's name without the "/real_time" or "/manual_time" that the library appends for those timings.
std::string pairedName(const benchmark::BenchmarkReporter::Run& run) {
    std::string name = run.run_name.str();
    const std::string& timeType = run.run_name.time_type;
    if (!timeType.empty() && endsWith(name, "/" + timeType)) {
        name.resize(name.size() - timeType.size() - 1);
    }
    return name;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        const std::string name = pairedName(run);
        Timing* timing = nullptr;
        if (endsWith(name, kOursSuffix)) {
            timing = &pairs_[name.substr(0, name.size() - kOursSuffix.size())].ours;
        } else if (endsWith(name, kRawSuffix)) {
            timing = &pairs_[name.substr(0, name.size() - kRawSuffix.size())].raw;
        } else {
            continue;
        }
        if (run.run_type == Run::RT_Iteration) {
            const double time = run.GetAdjustedRealTime();
            timing->fastest = timing->fastest > 0 ? std::min(timing->fastest, time) : time;
        } else if (run.aggregate_name == "median") {
            timing->median = run.GetAdjustedRealTime();
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nours / raw (wall time)                     median fastest\n");
    for (const auto& [name, pair] : pairs_) {
        if (pair.ours.fastest <= 0 || pair.raw.fastest <= 0) {
            continue;
        }
        const double fastest = pair.ours.fastest / pair.raw.fastest;
        // A pair run once has no median: its one time stands for both.
        const bool repeated = pair.ours.median > 0 && pair.raw.median > 0;
        const double median = repeated ? pair.ours.median / pair.raw.median : fastest;
        std::printf("  %-40s %6.2f  %6.2f\n", name.c_str(), median, fastest);
    }
}

int runWithRatios(int argc, char** argv) {
    // Defaults go first so that the same flags given on the command line win.
    std::string repetitions = "--benchmark_repetitions=25";
    std::string repetitionTime = "--benchmark_min_time=0.1";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments{argv[0], repetitions.data(), repetitionTime.data(), interleaving.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace lumesca::bench
