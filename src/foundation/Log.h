#pragma once

#include <string>
#include <string_view>

#include <fmt/core.h>

// Leveled logging. Every line carries the file, function and line of the call and goes to the sinks that
// Logging::setUp installs, formatted by Formatter. Messages use fmt's "{}" placeholders.
namespace lumesca::logging {

// The flag values of the log levels, as the formatter sees them.
enum class Level : unsigned {
    Error = 1,
    Warning = 2,
    Info = 4,
    Debug = 8,
    Verbose = 16,
};

bool enabled(Level level);
void write(Level level, const char* file, const char* function, unsigned line, std::string_view message);

// What a log line shows in place of a secret (a session token, a password): its length only.
std::string maskSecret(std::string_view secret);

}  // namespace lumesca::logging

#define LUMESCA_LOG(level, ...)                                                                   \
    do {                                                                                          \
        if (::lumesca::logging::enabled(level)) {                                                 \
            ::lumesca::logging::write(level, __FILE__, __func__, static_cast<unsigned>(__LINE__), \
                                      ::fmt::format(__VA_ARGS__));                                \
        }                                                                                         \
    } while (false)

#define LOG_ERROR(...) LUMESCA_LOG(::lumesca::logging::Level::Error, __VA_ARGS__)
#define LOG_WARN(...) LUMESCA_LOG(::lumesca::logging::Level::Warning, __VA_ARGS__)
#define LOG_INFO(...) LUMESCA_LOG(::lumesca::logging::Level::Info, __VA_ARGS__)
#define LOG_DEBUG(...) LUMESCA_LOG(::lumesca::logging::Level::Debug, __VA_ARGS__)
#define LOG_VERBOSE(...) LUMESCA_LOG(::lumesca::logging::Level::Verbose, __VA_ARGS__)
