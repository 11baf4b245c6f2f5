#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace lumesca::test {

// lumesca-localstack run as a child process on a data folder, ready once it has printed "ready".
class LocalStackProcess {
  public:
    // Starts the stack and waits until it is ready; check ready() before use.
    explicit LocalStackProcess(const std::filesystem::path& data, std::vector<std::string> extraArguments = {});

    bool ready() const { return ready_; }
    const std::string& output() const { return process_ ? process_->output() : empty_; }
    // The client configuration it wrote.
    nlohmann::json configuration() const;
    std::filesystem::path configurationFile() const;
    std::filesystem::path authorityFile() const;
    // Ends it with SIGTERM and reads the rest of its output; its exit status, nothing when it did not end.
    std::optional<int> stop();
    // What it wrote on both its streams, for the message of a test that checks how it ended.
    std::string exitReport() const;

    // Runs the stack with `arguments` and both its output streams captured, to its end.
    struct Finished {
        std::optional<int> status;
        std::string output;
    };
    static Finished runToEnd(const std::vector<std::string>& arguments);

  private:
    std::filesystem::path data_;
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
    std::string empty_;
};

}  // namespace lumesca::test
