/*
 * Runs a program for a test and collects what it prints. Spawning gives the child a pipe for
 * standard output, an in-memory file for standard error and, on request, a socket for standard
 * input; the object keeps the parent's ends. The read functions append to one growing output text
 * until a condition, the end of the output or a time cap. wait() stores the exit status once the
 * child has been reaped, and signalling and destruction use it to tell whether the process id is
 * still the child's.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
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

// An override replaces the inherited entry of the same name. With an empty value it removes the
// variable, so {"A", ""} leaves A unset rather than empty.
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

// Builds the null-terminated array that posix_spawn takes. The pointers lead into texts, which
// must stay alive and unchanged until the spawn call returns.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Follows the shell's convention: an exit status as it is, or 128 plus the signal number, so a
// child ended by SIGKILL (9) gives 137.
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
    return spawn(program, arguments, environment, false);
}

std::unique_ptr<ChildProcess> ChildProcess::startWithInput(const std::filesystem::path& program,
                                                           const std::vector<std::string>& arguments,
                                                           const std::map<std::string, std::string>& environment) {
    return spawn(program, arguments, environment, true);
}

std::unique_ptr<ChildProcess> ChildProcess::spawn(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments,
                                                  const std::map<std::string, std::string>& environment,
                                                  bool withInput) {
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return nullptr;
    }
    // A socket rather than a pipe for the input, so that a write to a program that has gone answers an
    // error instead of raising SIGPIPE in the test.
    int inputEnds[2] = {-1, -1};
    if (withInput && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputEnds) != 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In memory rather than a pipe: nothing has to read it while the program runs, and a program that writes
    // much there never blocks on it.
    const int errors = ::memfd_create("child-standard-error", MFD_CLOEXEC);
    // The duplicates on the standard descriptors survive the exec, while the close-on-exec
    // originals vanish from the child.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    if (errors >= 0) {
        posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (withInput) {
        posix_spawn_file_actions_adddup2(&actions, inputEnds[1], STDIN_FILENO);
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
    // After the spawn the parent also closes its copies of the child's ends; with the write end
    // still open here, reading would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (withInput) {
        ::close(inputEnds[1]);
    }
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        if (withInput) {
            ::close(inputEnds[0]);
        }
        if (errors >= 0) {
            ::close(errors);
        }
        return nullptr;
    }
    return std::make_unique<ChildProcess>(Token{}, pid, pipeEnds[0], errors, withInput ? inputEnds[0] : -1);
}

ChildProcess::~ChildProcess() {
    // Without a status the child has not been reaped: it is killed and waited for, so no zombie
    // stays. With one, the id may already belong to another process and must not be signalled.
    if (!status_) {
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
    }
    closeInput();
    ::close(outputPipe_);
    if (errors_ >= 0) {
        ::close(errors_);
    }
}

std::string ChildProcess::errors() const {
    std::string text;
    if (errors_ < 0) {
        return text;
    }
    char buffer[4096];
    for (off_t at = 0;;) {
        // The child writes through the same open file, so the file offset is shared; pread with
        // its own position leaves the child's writing place alone.
        const ssize_t count = ::pread(errors_, buffer, sizeof buffer, at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        at += count;
    }
}

bool ChildProcess::writeLine(std::string_view line) {
    if (input_ < 0) {
        return false;
    }
    std::string text(line);
    text += '\n';
    std::string_view rest = text;
    // One send may take only part of the line, so the loop goes on with the rest; an interrupted
    // call is repeated.
    while (!rest.empty()) {
        const ssize_t written = ::send(input_, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void ChildProcess::closeInput() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

// Searches all output gathered so far, so a text that arrived during an earlier call is found at
// once, without reading.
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
        // poll takes whole milliseconds, so less than one left counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (closed_ || left.count() <= 0) {
            return false;
        }
        pollfd poller{outputPipe_, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the deadline check decides.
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
    // Polls so that the cap can be kept; a cap of 0 still checks once. Later calls return the
    // stored status, since a child can be reaped only once. Output is not read here: a child that
    // has filled the pipe stays blocked until one of the read functions drains it.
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
