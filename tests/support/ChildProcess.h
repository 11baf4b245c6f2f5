#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumesca::test {

// Another program run by a test or benchmark, its standard output read through a pipe and its standard
// error kept aside for a failure message (errors()); its standard input is empty, or a channel the test
// writes lines to (startWithInput).
// Waits take a cap in real seconds, so a program that hangs fails the test instead of stopping it; a
// program still running when this object goes away is killed.
class ChildProcess {
  public:
    // Starts `program` with `arguments`, its environment this process's with `environment` laid over it (an
    // empty value removes the variable). Nothing when it cannot be started.
    static std::unique_ptr<ChildProcess> start(const std::filesystem::path& program,
                                               const std::vector<std::string>& arguments,
                                               const std::map<std::string, std::string>& environment = {});
    // As start(), with the program's standard input a channel that writeLine() feeds.
    static std::unique_ptr<ChildProcess> startWithInput(const std::filesystem::path& program,
                                                        const std::vector<std::string>& arguments,
                                                        const std::map<std::string, std::string>& environment = {});

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Reads standard output until it holds `text` (true), or it ends or `cap` seconds pass (false).
    bool readUntil(std::string_view text, double cap);
    // Reads standard output until `condition` (which may look at output()) holds (true), or it ends or
    // `cap` seconds pass (false).
    bool readUntilHolds(const std::function<bool()>& condition, double cap) { return readWhile(condition, cap); }
    // Reads standard output until the program closes it or `cap` seconds pass; true when it was closed.
    bool readToEnd(double cap);
    // Everything read from standard output so far.
    const std::string& output() const { return output_; }
    // Everything the program has written on standard error so far: where a sanitizer reports, and where a
    // tool says why it failed.
    std::string errors() const;

    // Writes `line` and a line break to the program's standard input; false without an input channel, once
    // it is closed, or when the program no longer reads it (never a SIGPIPE).
    bool writeLine(std::string_view line);
    // Closes the input channel: the program reads the end of its input.
    void closeInput();

    bool sendSignal(int signal);
    // The exit status once the program has ended within `cap` seconds: its exit code, or 128 + the
    // signal that ended it. Nothing when it is still running (it is killed when this object goes away).
    std::optional<int> wait(double cap);

  private:
    struct Token {};

  public:
    ChildProcess(Token, pid_t pid, int output, int errors, int input)
        : pid_(pid), outputPipe_(output), errors_(errors), input_(input) {}

  private:
    static std::unique_ptr<ChildProcess> spawn(const std::filesystem::path& program,
                                               const std::vector<std::string>& arguments,
                                               const std::map<std::string, std::string>& environment,
                                               bool withInput);

    // Reads what arrives within `cap` seconds, until `done` holds; false at the end of the output or the cap.
    bool readWhile(const std::function<bool()>& done, double cap);

    pid_t pid_;
    int outputPipe_;
    int errors_;  // the program's standard error: an in-memory file, or -1 when none could be made
    int input_ = -1;  // our end of the program's standard input, when it has one
    std::string output_;
    bool closed_ = false;
    std::optional<int> status_;
};

}  // namespace lumesca::test
