#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "halyard/StandardTime.h"
#include "platform/os/Sandbox.h"

// A sandbox of the run's own for the files a received chat frame stores, removed when the run ends, and a
// fixed kit time, so ids and voice names need no session.
class ChatFrameSandbox {
  public:
    explicit ChatFrameSandbox(const std::string& runName)
        : home_(std::filesystem::temp_directory_path() /
                ("lumesca-fuzz-" + runName + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(home_);
        os::Sandbox::setHome(home_);
        halyard::setStandardTimeSource([] { return std::int32_t{1500000000}; });
    }
    ChatFrameSandbox(const ChatFrameSandbox&) = delete;
    ChatFrameSandbox& operator=(const ChatFrameSandbox&) = delete;
    ~ChatFrameSandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

  private:
    std::filesystem::path home_;
};
