#pragma once

#include <filesystem>
#include <string>

namespace os {
struct UncaughtException;
}

namespace lumesca {

// Documents/Log: where standard output and standard error go when no terminal is attached, and the record
// of exceptions nothing caught.
class DocumentLogFolder {
  public:
    static constexpr const char* kFolderName = "Log";
    static constexpr const char* kUncaughtExceptionFile = "UncaughtException.log";

    // Documents/Log, created (with the folders above it) when missing.
    static std::filesystem::path path();

    // Only when standard output is not a terminal: moves standard output and standard error into
    // Documents/Log/<now as "yyyy-MM-dd HH:mm:ss">.log, appending, and installs the uncaught-exception
    // record. Returns whether the streams were moved.
    static bool redirectNSLogToDocumentFolder();

    // Appends the exception's record to Documents/Log/UncaughtException.log, creating the file when it is
    // missing. Returns whether the record was written.
    static bool appendUncaughtException(const os::UncaughtException& exception);
    // The record as it is written: time, name, reason and the call stack, one symbol per line.
    static std::string recordOf(const os::UncaughtException& exception, const std::string& time);
};

}  // namespace lumesca
