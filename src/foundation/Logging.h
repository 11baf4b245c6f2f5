#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace spdlog::sinks {
class sink;
}

namespace lumesca {

class Formatter;

// Where log lines go. Every sink writes the lines of one shared Formatter, so the console and the files
// read alike. The console sink is there from the first line; setUp adds the rolling files.
class Logging {
  public:
    // Starts rolling log files in Documents/DDLogs. Returns false when the folder or file cannot be made;
    // the console keeps logging either way.
    static bool setUp(const std::filesystem::path& documents);
    // The same in the sandbox's Documents folder.
    static bool setUp();

    static std::filesystem::path logDirectory(const std::filesystem::path& documents);

    // Sinks added here receive the same formatted lines (tests read lines back this way).
    static void addSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
    static void removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink);

    static std::shared_ptr<Formatter> formatter();

    static constexpr std::size_t kMaxFileSize = 1024 * 1024;
    static constexpr std::size_t kMaxFiles = 5;
};

}  // namespace lumesca
