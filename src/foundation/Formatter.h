#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace lumesca {

// One log entry as the logging framework hands it to a formatter.
struct LogEntry {
    double timestamp = 0;  // seconds since 1970-01-01 UTC
    unsigned flag = 0;     // one bit per level: 1 error, 2 warning, 4 info, 8 debug, 16 verbose
    std::string_view file;
    std::string_view function;
    unsigned line = 0;
    std::string_view message;
};

// The time of day "HH:mm:ss.SSS" in one time zone. Keeps no state while formatting, so the console and
// the file sinks may use one instance at the same moment.
class LogTimeFormatter {
  public:
    // The device's time zone.
    LogTimeFormatter();
    explicit LogTimeFormatter(std::string timeZoneId);

    std::string format(double moment) const;
    const std::string& timeZoneId() const { return timeZoneId_; }

  private:
    std::string timeZoneId_;
};

// Turns a log entry into the app's line: "10:20:30.125 |D| [file function] #第17行: message".
class Formatter {
  public:
    Formatter();

    std::string formatLogMessage(const LogEntry& entry) const;

    // The level letter of a flag: "E", "W", "I", "D", "V", or "?" for anything but a single known bit.
    static std::string_view levelLetter(unsigned flag);

    std::shared_ptr<const LogTimeFormatter> threadUnsafeDateFormatter() const;
    void setThreadUnsafeDateFormatter(std::shared_ptr<const LogTimeFormatter> formatter);

  private:
    mutable std::mutex mutex_;  // guards dateFormatter_ against a swap while sinks format
    std::shared_ptr<const LogTimeFormatter> dateFormatter_;
};

}  // namespace lumesca
