#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;  // NOLINT: the process environment, as POSIX declares it

namespace lumesca::test {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string name(text.substr(0, text.find('=')));
        if (overrides.find(name) == overrides.end()) {
            merged.emplace_back(text);
        }
    }
    for (const auto& [name, value] : overrides) {
        if (!value.empty()) {
            merged.push_back(name + "=" + value);
        }
    }
    return merged;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<int> statusOf(int raw) {
    if (WIFEXITED(raw)) {
        return WEXITSTATUS(raw);
    }
    if (WIFSIGNALED(raw)) {
        return 128 + WTERMSIG(raw);
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments,
                                                  const std::map<std::string, std::string>& environment) {
    return launch(program, arguments, environment, false);
}

std::unique_ptr<ChildProcess> ChildProcess::startWithInput(const std::filesystem::path& program,
                                                           const std::vector<std::string>& arguments,
                                                           const std::map<std::string, std::string>& environment) {
    return launch(program, arguments, environment, true);
}

std::unique_ptr<ChildProcess> ChildProcess::launch(const std::filesystem::path& program,
                                                   const std::vector<std::string>& arguments,
                                                   const std::map<std::string, std::string>& environment,
                                                   bool withInput) {
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return nullptr;
    }
    int inputEnds[2] = {-1, -1};
    if (withInput && ::pipe2(inputEnds, O_CLOEXEC) != 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (withInput) {
        posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }

    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    auto environmentTexts = mergedEnvironment(environment);
    auto argv = pointersTo(argumentTexts);
    auto envp = pointersTo(environmentTexts);

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (withInput) {
        ::close(inputEnds[0]);
    }
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        if (withInput) {
            ::close(inputEnds[1]);
        }
        return nullptr;
    }
    return std::make_unique<ChildProcess>(Token{}, pid, pipeEnds[0], inputEnds[1]);
}

ChildProcess::~ChildProcess() {
    if (inputPipe_ >= 0) {
        ::close(inputPipe_);
    }
    if (!status_) {
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
    }
    ::close(outputPipe_);
}

bool ChildProcess::writeInput(std::string_view text) {
    // A program that has gone raises SIGPIPE on this thread: hold it back and drop it, so the write fails
    // instead of ending the caller.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool broken = false;
    while (!text.empty() && inputPipe_ >= 0) {
        const ssize_t written = ::write(inputPipe_, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            broken = errno == EPIPE;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (broken && !sigismember(&previous, SIGPIPE)) {
        const timespec now{0, 0};
        ::sigtimedwait(&pipeSignal, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return text.empty();
}

bool ChildProcess::readUntil(std::string_view text, double cap) {
    return readWhile([this, text] { return output_.find(text) != std::string::npos; }, cap);
}

bool ChildProcess::readToEnd(double cap) {
    readWhile([] { return false; }, cap);
    return closed_;
}

bool ChildProcess::readWhile(const std::function<bool()>& done, double cap) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(cap);
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (closed_ || left.count() <= 0) {
            return false;
        }
        pollfd poller{outputPipe_, POLLIN, 0};
        if (::poll(&poller, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t count = ::read(outputPipe_, buffer, sizeof buffer);
        if (count <= 0) {
            closed_ = true;
            return false;
        }
        output_.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

bool ChildProcess::sendSignal(int signal) {
    return !status_ && ::kill(pid_, signal) == 0;
}

std::optional<int> ChildProcess::wait(double cap) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(cap);
    while (!status_) {
        int raw = 0;
        const pid_t ended = ::waitpid(pid_, &raw, WNOHANG);
        if (ended == pid_) {
            status_ = statusOf(raw).value_or(-1);
            break;
        }
        if (ended < 0 || Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

}  // namespace lumesca::test
