#include "support/KillRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>

#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/ChildReportChannel.h"
#include "support/TestPart.h"

namespace lumesca::test {
namespace {

// A cap in real seconds that only a hung program reaches; a slow machine stays far below it.
constexpr double kKillRunReplyCap = 180.0;
constexpr std::string_view kKillRunCommitted = "committed ";
// The program's reply to a kill ends with "status <exit status> over <serial>".
constexpr std::string_view kKillRunStatus = "status ";
constexpr std::string_view kKillRunOver = " over ";

std::optional<long long> killRunNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The number on the last whole line starting with `prefix`, up to the next space; a line the signal cut
// short says nothing.
std::optional<long long> killRunLastNumber(std::string_view output, std::string_view prefix) {
    std::optional<long long> last;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view line = output.substr(start, end - start);
        if (line.starts_with(prefix)) {
            const std::string_view rest = line.substr(prefix.size());
            if (const auto number = killRunNumber(rest.substr(0, rest.find(' ')))) {
                last = number;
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

// Appends what `channel` has until `done` holds or it ends; false at its end.
template <typename Done>
bool killRunReadUntil(int channel, std::string& into, Done done) {
    char buffer[4096];
    while (!done()) {
        const ssize_t count = ::read(channel, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        into.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

struct KillRunRequest {
    long long serial = 0;
    long long first = 0;
    long long awaited = 0;
    std::filesystem::path home;
};

// "<serial> <first> <awaited> <home>": the home is the rest of the line, spaces and all.
std::optional<KillRunRequest> killRunParseRequest(std::string_view line) {
    KillRunRequest request;
    long long* const numbers[] = {&request.serial, &request.first, &request.awaited};
    for (long long* number : numbers) {
        const std::size_t space = line.find(' ');
        const auto value = killRunNumber(line.substr(0, space));
        if (space == std::string_view::npos || !value) {
            return std::nullopt;
        }
        *number = *value;
        line.remove_prefix(space + 1);
    }
    request.home = std::string(line);
    return request;
}

// In the forked worker: never returns.
[[noreturn]] void killRunWorker(const KillWork& work, const KillRunRequest& request, int channel) {
    // A worker outliving a program that has gone would write on alone.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    ::close(nothing);
    const KillReport report(channel);
    // No exit handlers: they belong to the program, and a leak check of a copied process means nothing.
    ::_exit(work(report, request.home, request.first));
}

// Runs one worker, kills it once it has reported `awaited`, and answers with what it wrote.
bool killRunServe(const KillWork& work, const KillRunRequest& request) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t worker = ::fork();
    if (worker == 0) {
        ::close(ends[0]);
        killRunWorker(work, request, ends[1]);
    }
    ::close(ends[1]);
    if (worker < 0) {
        ::close(ends[0]);
        return false;
    }
    const std::string awaitedLine =
        std::string(kKillRunCommitted) + std::to_string(request.awaited) + "\n";
    std::string output;
    if (killRunReadUntil(ends[0], output, [&] { return output.find(awaitedLine) != std::string::npos; })) {
        ::kill(worker, SIGKILL);
    }
    killRunReadUntil(ends[0], output, [] { return false; });
    ::close(ends[0]);
    int raw = 0;
    while (::waitpid(worker, &raw, 0) < 0 && errno == EINTR) {
    }
    const int status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    // A line the signal cut short says nothing.
    output.erase(output.rfind('\n') == std::string::npos ? 0 : output.rfind('\n') + 1);
    output += std::string(kKillRunStatus) + std::to_string(status) + std::string(kKillRunOver) +
              std::to_string(request.serial) + "\n";
    return writeWholly(STDOUT_FILENO, output);
}

}  // namespace

KillRunner::KillRunner(KillPlan plan) : plan_(std::move(plan)) {}

KillRunner::~KillRunner() = default;

KillOutcome KillRunner::runAndKill(const std::filesystem::path& home, std::uint64_t seed, long long first) {
    KillOutcome outcome;
    outcome.seed = seed;
    outcome.lastCommitted = first - 1;

    std::mt19937_64 random(seed);
    const int most = plan_.mostCommits > 0 ? plan_.mostCommits : 1;
    const long long awaited = first + static_cast<long long>(random() % static_cast<std::uint64_t>(most));

    if (!program_) {
        // Every symbol bound once, as the program starts, rather than again in each worker it forks.
        auto environment = plan_.environment;
        environment.emplace("LD_BIND_NOW", "1");
        program_ = ChildProcess::startWithInput(plan_.program, plan_.arguments, environment);
    }
    if (!program_) {
        outcome.failure = "cannot start " + plan_.program.string();
        return outcome;
    }
    const std::size_t from = program_->output().size();
    const long long serial = ++serial_;
    const std::string over = std::string(kKillRunOver) + std::to_string(serial) + "\n";
    const bool answered =
        program_->writeLine(std::to_string(serial) + " " + std::to_string(first) + " " + std::to_string(awaited) +
                            " " + home.string()) &&
        program_->readUntil(over, kKillRunReplyCap);
    outcome.output = program_->output().substr(from);
    if (!answered) {
        outcome.failure = "the kill program did not answer\n" + childExitReport(*program_);
        program_.reset();
        return outcome;
    }
    outcome.lastCommitted = killRunLastNumber(outcome.output, kKillRunCommitted).value_or(first - 1);
    const long long status = killRunLastNumber(outcome.output, kKillRunStatus).value_or(-1);
    outcome.killed = status == 128 + SIGKILL;
    if (!outcome.killed && outcome.lastCommitted < awaited) {
        outcome.failure = "the worker failed with status " + std::to_string(status) + " before committing " +
                          std::to_string(awaited);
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
    const TestPart part = testPart();
    std::vector<std::uint64_t> seeds;
    for (int index = 0; index < count; ++index) {
        if (part.owns(index)) {
            seeds.push_back(base + static_cast<std::uint64_t>(index));
        }
    }
    return seeds;
}

void KillReport::committed(long long generation) const {
    writeWholly(channel_, std::string(kKillRunCommitted) + std::to_string(generation) + "\n");
}

int serveKills(const KillWork& work) {
    std::string input;
    while (true) {
        const bool lineRead = killRunReadUntil(STDIN_FILENO, input, [&input] {
            return input.find('\n') != std::string::npos;
        });
        if (!lineRead) {
            return 0;
        }
        const std::size_t end = input.find('\n');
        const auto request = killRunParseRequest(std::string_view(input).substr(0, end));
        input.erase(0, end + 1);
        if (!request || !killRunServe(work, *request)) {
            return 1;
        }
    }
}

}  // namespace lumesca::test
