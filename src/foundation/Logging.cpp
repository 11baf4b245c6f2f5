/*
 * Routes the app's log calls through one spdlog logger to the console, to rotating files and to
 * sinks added at run time. A call passes `enabled`, then `write`, then a distributing sink that
 * hands the line to each attached sink, where EntryFormatter turns spdlog's record into the app's
 * own LogEntry. All of it hangs on one LoggingCore, built at first use, so logging works before
 * `setUp`; `setUp` only attaches the file sink. The shared Formatter is held by pointer, so a
 * change to it reaches every sink.
 */
#include "foundation/Logging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <system_error>

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "foundation/Formatter.h"
#include "foundation/Log.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

// The log names the account, its classes and its contacts: its files are the user's alone, from the first
// line on, and so is every file a rotation starts.
spdlog::file_event_handlers loggingOwnerOnlyFiles() {
    spdlog::file_event_handlers handlers;
    // Creating the file here with owner-only mode leaves no moment in which it exists with wider
    // rights. Without O_TRUNC the lines of an existing file stay, and the descriptor is closed
    // because spdlog opens the file itself.
    handlers.before_open = [](const spdlog::filename_t& name) {
        const int created = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (created >= 0) {
            ::close(created);
        }
    };
    // The mode given to `open` counts only for a file it creates, so a file left from an earlier
    // run gets its rights here.
    handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) {
        ::fchmod(::fileno(file), S_IRUSR | S_IWUSR);
    };
    return handlers;
}

constexpr unsigned flagOfLevel(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
            return static_cast<unsigned>(logging::Level::Verbose);
        case spdlog::level::debug:
            return static_cast<unsigned>(logging::Level::Debug);
        case spdlog::level::info:
            return static_cast<unsigned>(logging::Level::Info);
        case spdlog::level::warn:
            return static_cast<unsigned>(logging::Level::Warning);
        case spdlog::level::err:
        // The app has no level above Error, so spdlog's critical shares its flag.
        case spdlog::level::critical:
            return static_cast<unsigned>(logging::Level::Error);
        default:
            return 0;
    }
}

// The inverse of flagOfLevel for the app's five levels; change both together, or a line is shown
// under another level than it was logged with.
constexpr spdlog::level::level_enum levelOfFlag(logging::Level level) {
    switch (level) {
        case logging::Level::Error:
            return spdlog::level::err;
        case logging::Level::Warning:
            return spdlog::level::warn;
        case logging::Level::Info:
            return spdlog::level::info;
        case logging::Level::Debug:
            return spdlog::level::debug;
        case logging::Level::Verbose:
            return spdlog::level::trace;
    }
    return spdlog::level::off;
}

// The framework reports a file by its name alone, without folders or extension.
std::string_view bareFileName(std::string_view path) {
    if (const auto slash = path.find_last_of('/'); slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    // Only the last dot ends the name, so "src/a.b.cpp" becomes "a.b"; a dot in first place is
    // kept, so ".env" stays whole.
    if (const auto dot = path.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
        path = path.substr(0, dot);
    }
    return path;
}

// Lets spdlog sinks write the lines of our Formatter.
class EntryFormatter final : public spdlog::formatter {
  public:
    explicit EntryFormatter(std::shared_ptr<const Formatter> formatter) : formatter_(std::move(formatter)) {}

    void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& destination) override {
        LogEntry entry;
        // Seconds with their fraction: 1500 milliseconds after the epoch is 1.5.
        entry.timestamp = std::chrono::duration<double>(message.time.time_since_epoch()).count();
        entry.flag = flagOfLevel(message.level);
        // Lines sent through spdlog directly may carry no source location; its null pointers must
        // not reach a string view.
        entry.file = bareFileName(message.source.filename ? message.source.filename : "");
        entry.function = message.source.funcname ? message.source.funcname : "";
        entry.line = message.source.line > 0 ? static_cast<unsigned>(message.source.line) : 0;
        // The payload is a pointer and a length with no promised terminator, so it is not read as
        // a C string.
        entry.message = std::string_view(message.payload.data(), message.payload.size());
        const std::string line = formatter_->formatLogMessage(entry);
        // Sinks write this buffer as it is, so the line break has to be added here.
        destination.append(line.data(), line.data() + line.size());
        destination.push_back('\n');
    }

    // spdlog asks for a clone when a formatter has to serve several sinks; the copy points to the
    // same Formatter.
    std::unique_ptr<spdlog::formatter> clone() const override {
        return std::make_unique<EntryFormatter>(formatter_);
    }

  private:
    std::shared_ptr<const Formatter> formatter_;
};

// The app's logger: one distributing sink in front of the console, the files and any test sinks.
class LoggingCore {
  public:
    // A function-local static is built once even when several threads log first at the same time.
    static LoggingCore& shared() {
        static LoggingCore instance;
        return instance;
    }

    spdlog::logger& logger() { return *logger_; }
    const std::shared_ptr<Formatter>& formatter() const { return formatter_; }

    void addSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
        // The formatter is set before the sink is attached, so no line can go out in spdlog's
        // default pattern.
        sink->set_formatter(std::make_unique<EntryFormatter>(formatter_));
        sinks_->add_sink(sink);
    }

    void removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink) { sinks_->remove_sink(sink); }

    bool startFiles(const std::filesystem::path& directory) {
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (error) {
            LOG_ERROR("cannot create the log folder {}: {}", directory.string(), error.message());
            return false;
        }
        std::shared_ptr<spdlog::sinks::sink> files;
        try {
            // The `false` means no rotation on opening: a new run continues the existing file
            // until the size limit is reached. The constructor opens the file at once and throws
            // on failure, which becomes the false result.
            files = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                (directory / "lumesca.log").string(), Logging::kMaxFileSize, Logging::kMaxFiles, false,
                loggingOwnerOnlyFiles());
        } catch (const spdlog::spdlog_ex& failure) {
            LOG_ERROR("cannot open the log file in {}: {}", directory.string(), failure.what());
            return false;
        }
        // Taken only after the new file is open, so a failed call leaves the previous file sink in
        // place.
        std::lock_guard guard(filesMutex_);
        // A second `setUp` replaces the file sink; keeping both would write each line twice.
        if (files_) {
            removeSink(files_);
        }
        files_ = files;
        addSink(files_);
        return true;
    }

  private:
    LoggingCore()
        : formatter_(std::make_shared<Formatter>()),
          sinks_(std::make_shared<spdlog::sinks::dist_sink_mt>()),
          logger_(std::make_shared<spdlog::logger>("lumesca", sinks_)) {
        // `addSink` uses formatter_ and sinks_, which are ready here because members are
        // initialized in the order of their declaration.
        addSink(std::make_shared<spdlog::sinks::stderr_sink_mt>());
        // spdlog starts at info, which would drop Debug and Verbose lines.
        logger_->set_level(spdlog::level::trace);
        // A crash must not take the last lines with it.
        logger_->flush_on(spdlog::level::trace);
        // Code that calls spdlog's free functions then writes to the same sinks.
        spdlog::set_default_logger(logger_);
    }

    std::shared_ptr<Formatter> formatter_;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks_;
    std::shared_ptr<spdlog::logger> logger_;
    std::mutex filesMutex_;  // guards files_
    std::shared_ptr<spdlog::sinks::sink> files_;
};

}  // namespace

bool Logging::setUp(const std::filesystem::path& documents) {
    return LoggingCore::shared().startFiles(logDirectory(documents));
}

bool Logging::setUp() {
    return setUp(os::Sandbox::documents());
}

std::filesystem::path Logging::logDirectory(const std::filesystem::path& documents) {
    return documents / "DDLogs";
}

void Logging::addSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    if (sink) {
        LoggingCore::shared().addSink(sink);
    }
}

void Logging::removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    LoggingCore::shared().removeSink(sink);
}

std::shared_ptr<Formatter> Logging::formatter() {
    return LoggingCore::shared().formatter();
}

namespace logging {

bool enabled(Level level) {
    return LoggingCore::shared().logger().should_log(levelOfFlag(level));
}

void write(Level level, const char* file, const char* function, unsigned line, std::string_view message) {
    // The message goes in as finished text, not as a format string, so braces inside it are not
    // parsed a second time.
    LoggingCore::shared().logger().log(spdlog::source_loc{file, static_cast<int>(line), function},
                                       levelOfFlag(level),
                                       spdlog::string_view_t(message.data(), message.size()));
}

std::string maskSecret(std::string_view secret) {
    // Empty stays empty, so a log line tells a missing secret from a hidden one; "abcd" gives
    // "<hidden, 4 bytes>".
    if (secret.empty()) {
        return {};
    }
    return fmt::format("<hidden, {} bytes>", secret.size());
}

}  // namespace logging
}  // namespace lumesca
