// Cold start of the `lumesca` executable: from spawning it in a fresh, empty sandbox until it prints its
// first screen (ours), against the same process run with --help, which loads the same program and exits
// before launching anything (raw). The ratio is what the launch itself costs on top of starting the
// process. Time is measured by hand around the spawn, since the work happens in another process.

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/RatioReporter.h"
#include "support/ScratchDirectory.h"

namespace {

using lumesca::test::ChildProcess;
using lumesca::test::ScratchDirectory;
using Clock = std::chrono::steady_clock;

constexpr double kPatience = 60.0;

// Every server on a loopback port where nothing listens, so the launch waits for no network.
const std::filesystem::path& configFile() {
    static const ScratchDirectory folder("lumesca-bench-config");
    static const std::filesystem::path file = [] {
        const auto path = folder / "config.json";
        std::ofstream(path) << nlohmann::json{{"servers",
                                               {{"terminalGateway", "127.0.0.1:1"},
                                                {"statisticsCollector", "127.0.0.1:1"},
                                                {"apiServer", "127.0.0.1:1"}}}}
                                   .dump();
        return path;
    }();
    return file;
}

std::unique_ptr<ChildProcess> spawn(const std::vector<std::string>& arguments) {
    return ChildProcess::start(
        LUMESCA_EXECUTABLE, arguments,
        {{"LUMESCA_HOME", ""}, {"LUMESCA_CONFIG", ""}, {"LUMESCA_STATISTICS_HOST", ""}});
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ColdStartToFirstScreen_ours(benchmark::State& state) {
    for (auto _ : state) {
        const ScratchDirectory sandbox("lumesca-bench-home");
        const auto start = Clock::now();
        const auto app = spawn(
            {"--home", (sandbox / "home").string(), "--config", configFile().string(), "--print-screen"});
        if (!app || !app->readUntil("\n\n", kPatience)) {
            state.SkipWithError("lumesca printed no first screen");
            break;
        }
        state.SetIterationTime(secondsSince(start));
        app->sendSignal(SIGTERM);
        app->wait(kPatience);
    }
}
BENCHMARK(ColdStartToFirstScreen_ours)
    ->Name("ColdStartToFirstScreen/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void ColdStartToFirstScreen_raw(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto app = spawn({"--help"});
        if (!app || !app->readToEnd(kPatience) || app->wait(kPatience) != 0) {
            state.SkipWithError("lumesca --help did not run");
            break;
        }
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(ColdStartToFirstScreen_raw)
    ->Name("ColdStartToFirstScreen/raw")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
