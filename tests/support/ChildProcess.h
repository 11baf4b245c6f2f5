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
// error discarded. Waits take a cap in real seconds, so a program that hangs fails the test instead of
// stopping it; a program still running when this object goes away is killed.
class ChildProcess {
  public:
    // Starts `program` with `arguments`, its environment this process's with `environment` laid over it (an
    // empty value removes the variable). Nothing when it cannot be started.
    static std::unique_ptr<ChildProcess> start(const std::filesystem::path& program,
                                               const std::vector<std::string>& arguments,
                                               const std::map<std::string, std::string>& environment = {});
    // The same, with the program's standard input a pipe that writeInput() fills (it reads the end of it
    // when this object goes away).
    static std::unique_ptr<ChildProcess> startWithInput(const std::filesystem::path& program,
                                                        const std::vector<std::string>& arguments,
                                                        const std::map<std::string, std::string>& environment = {});

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Writes all of `text` to the program's standard input; false when it has none or stopped reading.
    bool writeInput(std::string_view text);

    // Reads standard output until it holds `text` (true), or it ends or `cap` seconds pass (false).
    bool readUntil(std::string_view text, double cap);
    // Reads standard output until the program closes it or `cap` seconds pass; true when it was closed.
    bool readToEnd(double cap);
    // Everything read from standard output so far.
    const std::string& output() const { return output_; }

    bool sendSignal(int signal);
    // The exit status once the program has ended within `cap` seconds: its exit code, or 128 + the
    // signal that ended it. Nothing when it is still running (it is killed when this object goes away).
    std::optional<int> wait(double cap);

  private:
    struct Token {};

  public:
    ChildProcess(Token, pid_t pid, int output, int input = -1) : pid_(pid), outputPipe_(output), inputPipe_(input) {}

  private:
    // Reads what arrives within `cap` seconds, until `done` holds; false at the end of the output or the cap.
    bool readWhile(const std::function<bool()>& done, double cap);
    static std::unique_ptr<ChildProcess> launch(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments,
                                                const std::map<std::string, std::string>& environment,
                                                bool withInput);

    pid_t pid_;
    int outputPipe_;
    int inputPipe_;
    std::string output_;
    bool closed_ = false;
    std::optional<int> status_;
};

}  // namespace lumesca::test
