#include "support/KillRun.h"

#include <signal.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>

#include "support/ChildProcess.h"

namespace lumesca::test {
namespace {

// Caps in real seconds that only a hung program reaches; a slow machine stays far below them.
constexpr double kKillRunStartCap = 120.0;
constexpr double kKillRunDrainCap = 60.0;
constexpr std::string_view kKillRunCommitted = "committed ";

std::optional<long long> killRunNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The number on the last whole "committed" line; a line the signal cut short says nothing.
long long killRunLastCommitted(const std::string& output, long long none) {
    long long last = none;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            break;
        }
        const std::string_view line(output.data() + start, end - start);
        if (line.starts_with(kKillRunCommitted)) {
            if (const auto number = killRunNumber(line.substr(kKillRunCommitted.size()))) {
                last = *number;
            }
        }
        start = end + 1;
    }
    return last;
}

std::optional<std::uint64_t> killRunEnvironmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    const auto number = killRunNumber(text);
    if (!number || *number < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*number);
}

}  // namespace

KillOutcome runAndKill(const KillPlan& plan, std::uint64_t seed, long long first) {
    KillOutcome outcome;
    outcome.seed = seed;
    outcome.lastCommitted = first - 1;

    std::mt19937_64 random(seed);
    const int most = plan.mostCommits > 0 ? plan.mostCommits : 1;
    const long long awaited = first + static_cast<long long>(random() % static_cast<std::uint64_t>(most));

    auto arguments = plan.arguments;
    arguments.push_back(std::to_string(first));
    const auto child = ChildProcess::start(plan.program, arguments, plan.environment);
    if (!child) {
        outcome.failure = "cannot start " + plan.program.string();
        return outcome;
    }
    const std::string awaitedLine = std::string(kKillRunCommitted) + std::to_string(awaited) + "\n";
    const bool reached = child->readUntil(awaitedLine, kKillRunStartCap);
    if (reached) {
        child->sendSignal(SIGKILL);
    }
    child->readToEnd(kKillRunDrainCap);
    const auto status = child->wait(kKillRunDrainCap);
    outcome.output = child->output();
    outcome.lastCommitted = killRunLastCommitted(outcome.output, first - 1);
    outcome.killed = status == 128 + SIGKILL;
    if (!reached && !status) {
        outcome.failure = "the program neither committed " + std::to_string(awaited) + " nor ended";
    } else if (!reached && status != 0) {
        outcome.failure = "the program failed with status " + std::to_string(status.value_or(-1)) +
                          " before committing " + std::to_string(awaited);
    }
    return outcome;
}

int killCount(int ciCount) {
    const auto local = killRunEnvironmentNumber("LUMESCA_KILLS");
    return local && *local > 0 ? static_cast<int>(*local) : ciCount;
}

std::vector<std::uint64_t> killSeeds(std::uint64_t base, int count) {
    if (const auto one = killRunEnvironmentNumber("LUMESCA_KILL_SEED")) {
        return {*one};
    }
    std::vector<std::uint64_t> seeds;
    for (int index = 0; index < count; ++index) {
        seeds.push_back(base + static_cast<std::uint64_t>(index));
    }
    return seeds;
}

}  // namespace lumesca::test
