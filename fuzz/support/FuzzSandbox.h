#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/os/Sandbox.h"

// A folder of the run's own under the temporary folder, removed when the run ends: a run leaves no files
// behind, and two runs at once never share one.
class FuzzFolder {
  public:
    explicit FuzzFolder(const std::string& runName)
        : path_(std::filesystem::temp_directory_path() /
                ("lumesca-fuzz-" + runName + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A folder of the run's own as the sandbox home, for whatever the code under test reads or writes there
// (defaults, the logged-in user's record, the database, received files): a run never reads the user's data
// folder.
class FuzzSandbox {
  public:
    explicit FuzzSandbox(const std::string& runName) : home_(runName) { os::Sandbox::setHome(home_.path()); }

  private:
    FuzzFolder home_;
};
