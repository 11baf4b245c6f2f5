/*
 * Runs the registered benchmarks in rounds and prints how the wall times of each /ours and /raw
 * pair compare. The first round runs what the command line selects and teaches the reporter the
 * case names. Later rounds run those cases one at a time in a newly shuffled order, with both
 * sides of a pair in the same call, so that slow drift of the machine touches both alike.
 * ReportRuns files each time under its name, side and round, and printRatios reads them after the
 * last round.
 */
#include "support/RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

namespace lumesca::bench {
namespace {

constexpr std::string_view kOursSuffix = "/ours";
constexpr std::string_view kRawSuffix = "/raw";
constexpr std::string_view kRoundsFlag = "--rounds=";
constexpr int kDefaultRounds = 25;

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The run's name without the "/real_time" or "/manual_time" that the library appends for those timings.
std::string pairedName(const benchmark::BenchmarkReporter::Run& run) {
    std::string name = run.run_name.str();
    const std::string& timeType = run.run_name.time_type;
    if (!timeType.empty() && endsWith(name, "/" + timeType)) {
        // The extra 1 is the slash: "VoiceNoteWrite/60s/ours/real_time" becomes
        // "VoiceNoteWrite/60s/ours", whose ending can then be matched.
        name.resize(name.size() - timeType.size() - 1);
    }
    return name;
}

// Takes its own copy to sort, and must not be given an empty list. Values 3, 1, 2 give 2; values
// 1, 2, 3, 4 give 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The library's filter is an extended regular expression: a name's special characters stand for themselves.
std::string escapedForFilter(std::string_view name) {
    std::string escaped;
    for (const char character : name) {
        if (std::string_view(".[]{}()\\*+?^$|").find(character) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += character;
    }
    return escaped;
}

// The filter that runs `name` alone, or both sides of the pair when it is a pair's case.
std::string filterFor(const std::string& name, bool paired) {
    // The anchors keep a name from also selecting longer names that contain it. The timing suffix
    // is optional because pairedName has removed it from the stored name.
    return "^" + escapedForFilter(name) + (paired ? "/(ours|raw)" : "") + "(/(real_time|manual_time))?$";
}

}  // namespace

std::map<int, double> RatioReporter::Side::times() const {
    std::map<int, double> times;
    for (const auto& [round, time] : rounds) {
        // Never divides by zero: ReportRuns counts a repetition as soon as it creates a round's
        // entry.
        times[round] = time.total / time.repetitions;
    }
    return times;
}

bool RatioReporter::isUnpaired(const std::string& name) const {
    return std::find(unpaired_.begin(), unpaired_.end(), name) != unpaired_.end();
}

std::vector<std::string> RatioReporter::cases() const {
    std::vector<std::string> cases = unpaired_;
    for (const auto& [name, pair] : pairs_) {
        // A pair is listed once, by its name without the suffix, so that one filter runs both
        // sides.
        cases.push_back(name);
    }
    return cases;
}

bool RatioReporter::ReportContext(const Context& context) {
    // Every later call to run benchmarks reports the context again; this prints it once, and
    // returning true lets the run go on.
    if (contextReported_) {
        return true;
    }
    contextReported_ = true;
    return ConsoleReporter::ReportContext(context);
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregate rows such as means are left out, or they would be counted as further
        // measurements.
        if (run.error_occurred || run.run_type != Run::RT_Iteration) {
            continue;
        }
        const std::string name = pairedName(run);
        Side* side = nullptr;
        if (endsWith(name, kOursSuffix)) {
            side = &pairs_[name.substr(0, name.size() - kOursSuffix.size())].ours;
        } else if (endsWith(name, kRawSuffix)) {
            side = &pairs_[name.substr(0, name.size() - kRawSuffix.size())].raw;
        } else {
            if (!isUnpaired(name)) {
                unpaired_.push_back(name);
            }
            continue;
        }
        RoundTime& time = side->rounds[round_];
        // The time is per iteration in the benchmark's own unit, so both sides of a pair must be
        // registered with the same unit for their ratio to mean anything.
        time.total += run.GetAdjustedRealTime();
        ++time.repetitions;
    }
}

void RatioReporter::printRatios() const {
    std::printf("\nours / raw (wall time)                     paired  median fastest\n");
    for (const auto& [name, pair] : pairs_) {
        const std::map<int, double> ours = pair.ours.times();
        const std::map<int, double> raw = pair.raw.times();
        // A pair with only one side measured, after an error or a narrow filter, gets no row.
        if (ours.empty() || raw.empty()) {
            continue;
        }
        std::vector<double> oursTimes;
        std::vector<double> rawTimes;
        std::vector<double> roundRatios;
        for (const auto& [round, time] : ours) {
            oursTimes.push_back(time);
            if (const auto other = raw.find(round); other != raw.end()) {
                roundRatios.push_back(time / other->second);
            }
        }
        for (const auto& [round, time] : raw) {
            rawTimes.push_back(time);
        }
        const double medians = median(oursTimes) / median(rawTimes);
        // Times of 10, 30, 12 against 5, 15, 4 give round ratios 2, 2, 3 and so 2 paired, 12 / 5 =
        // 2.4 by medians and 10 / 4 = 2.5 by fastest. The paired figure hides the slow second
        // round because both sides shared it. With no round in common it falls back to the
        // medians.
        const double paired = roundRatios.empty() ? medians : median(roundRatios);
        const double fastest = *std::min_element(oursTimes.begin(), oursTimes.end()) /
                               *std::min_element(rawTimes.begin(), rawTimes.end());
        std::printf("  %-40s %6.2f  %6.2f  %6.2f\n", name.c_str(), paired, medians, fastest);
    }
}

int runWithRatios(int argc, char** argv) {
    // Defaults go first so that the same flags given on the command line win.
    std::string repetitions = "--benchmark_repetitions=1";
    std::string repetitionTime = "--benchmark_min_time=0.1";
    // With one repetition each, interleaving still shuffles which side of a pair runs first.
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments{argv[0], repetitions.data(), repetitionTime.data(), interleaving.data()};
    int rounds = kDefaultRounds;
    bool listing = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument.starts_with(kRoundsFlag)) {
            // Text that is no number reads as 0 and is raised to one round. The flag is kept from
            // the library, which would reject it as unrecognized.
            rounds = std::max(1, std::atoi(argv[index] + kRoundsFlag.size()));
            continue;
        }
        listing = listing || argument.starts_with("--benchmark_list_tests");
        arguments.push_back(argv[index]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    RatioReporter reporter;
    // When nothing matched, or the names were only listed, there is nothing to repeat or compare.
    if (benchmark::RunSpecifiedBenchmarks(&reporter) == 0 || listing) {
        benchmark::Shutdown();
        return 0;
    }
    std::mt19937 shuffler{std::random_device{}()};
    std::vector<std::string> cases = reporter.cases();
    // Starts at 1 because the run above was the first round; with --rounds=1 the ratios come from
    // that run alone.
    for (int round = 1; round < rounds; ++round) {
        reporter.beginRound();
        std::shuffle(cases.begin(), cases.end(), shuffler);
        for (const std::string& name : cases) {
            benchmark::RunSpecifiedBenchmarks(&reporter, filterFor(name, !reporter.isUnpaired(name)));
        }
    }
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lumesca::bench
