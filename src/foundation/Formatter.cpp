/*
 * Builds a log line from an entry's time of day, level letter, source position and message. The
 * time formatter is immutable and shared by pointer, so it can be swapped while other threads
 * format.
 */
#include "foundation/Formatter.h"

#include <fmt/format.h>

#include "foundation/ZonedTime.h"

namespace lumesca {

// The zone is read once, here. A later change of the device's zone does not reach an existing
// formatter.
LogTimeFormatter::LogTimeFormatter() : LogTimeFormatter(deviceTimeZoneId()) {}

LogTimeFormatter::LogTimeFormatter(std::string timeZoneId) : timeZoneId_(std::move(timeZoneId)) {}

std::string LogTimeFormatter::format(double moment) const {
    const CivilTime time = civilTime(moment, timeZoneId_);
    return fmt::format("{:02}:{:02}:{:02}.{:03}", time.hour, time.minute, time.second, time.millisecond);
}

Formatter::Formatter() : dateFormatter_(std::make_shared<const LogTimeFormatter>()) {}

std::string_view Formatter::levelLetter(unsigned flag) {
    switch (flag) {
        case 1:
            return "E";
        case 2:
            return "W";
        case 4:
            return "I";
        case 8:
            return "D";
        case 16:
            return "V";
        // Combined bits land here too: 3, error and warning together, gives "?".
        default:
            return "?";
    }
}

std::string Formatter::formatLogMessage(const LogEntry& entry) const {
    // This copy of the pointer keeps the formatter alive through a swap, and the lock is not held
    // while formatting.
    const auto dateFormatter = threadUnsafeDateFormatter();
    return fmt::format("{} |{}| [{} {}] #第{}行: {}", dateFormatter->format(entry.timestamp),
                       levelLetter(entry.flag), entry.file, entry.function, entry.line, entry.message);
}

std::shared_ptr<const LogTimeFormatter> Formatter::threadUnsafeDateFormatter() const {
    std::lock_guard guard(mutex_);
    return dateFormatter_;
}

void Formatter::setThreadUnsafeDateFormatter(std::shared_ptr<const LogTimeFormatter> formatter) {
    // Refusing null lets formatLogMessage use the pointer without a check.
    if (!formatter) {
        return;
    }
    std::lock_guard guard(mutex_);
    dateFormatter_ = std::move(formatter);
}

}  // namespace lumesca
