#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/os/StandardStreams.h"

namespace lumesca::test {

// The process's standard streams replaced, for as long as it lives, by a stand-in that records instead of
// acting: it says whether output is a terminal as the test chooses (a terminal unless told otherwise), keeps
// the files the streams would have moved to, and keeps the uncaught-exception handler so the test can play
// an exception through it.
class ScopedStandardStreams {
  public:
    class Recorder;

    ScopedStandardStreams();
    ScopedStandardStreams(const ScopedStandardStreams&) = delete;
    ScopedStandardStreams& operator=(const ScopedStandardStreams&) = delete;
    ~ScopedStandardStreams();

    void setOutputTerminal(bool terminal);
    const std::vector<std::filesystem::path>& redirections() const;
    bool hasUncaughtExceptionHandler() const;
    // Hands the exception to the installed handler; false when none is installed.
    bool raiseUncaught(const os::UncaughtException& exception) const;

  private:
    std::shared_ptr<Recorder> recorder_;
};

}  // namespace lumesca::test
