#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace os {

// An exception that nothing caught, as the process's last record of it.
struct UncaughtException {
    std::string name;    // the exception's type
    std::string reason;  // what it said about itself
    std::vector<std::string> callStackSymbols;
};

// The process's standard output and error, behind a seam: whether output goes to a terminal, moving both
// streams into a file, and the handler that hears of an exception nothing caught, just before the process
// ends. Tests install a stand-in with setCurrent(), so a test binary keeps its own streams and can play an
// uncaught exception without dying. Safe from any thread.
class StandardStreams {
  public:
    using UncaughtExceptionHandler = std::function<void(const UncaughtException& exception)>;

    StandardStreams() = default;
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
    virtual ~StandardStreams() = default;

    // The stand-in a test installed, else the process's own streams.
    static std::shared_ptr<StandardStreams> current();
    // Installs `streams` in place of the process's own; null puts the process's own back.
    static void setCurrent(std::shared_ptr<StandardStreams> streams);

    virtual bool isOutputTerminal() const;
    // Reopens standard output, then standard error, on `file` for appending. False when either fails.
    virtual bool redirectOutputAndErrorTo(const std::filesystem::path& file);
    // From now on an exception that escapes (std::terminate with an exception in flight) is handed to
    // `handler` before the process aborts. Replaces the handler set before.
    virtual void setUncaughtExceptionHandler(UncaughtExceptionHandler handler);
};

}  // namespace os
