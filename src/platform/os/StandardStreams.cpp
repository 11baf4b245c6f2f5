/*
 * Hands out the process's current standard streams and turns an uncaught exception into a record
 * before the process aborts. A mutex-guarded slot holds replacement streams, and while it is empty
 * callers share one default object. The exception handler sits in a similar slot that the
 * terminate routine reads, so storing a handler also installs that routine. Redirection acts on
 * the C library's stdout and stderr for the whole process.
 */
#include "platform/os/StandardStreams.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <typeinfo>

namespace os {
namespace {

struct CurrentStreams {
    std::mutex mutex;  // guards installed
    std::shared_ptr<StandardStreams> installed;
};

CurrentStreams& currentStreams() {
    static CurrentStreams streams;
    return streams;
}

const std::shared_ptr<StandardStreams>& processStreams() {
    static const auto streams = std::make_shared<StandardStreams>();
    return streams;
}

struct UncaughtExceptionHook {
    std::mutex mutex;  // guards handler
    StandardStreams::UncaughtExceptionHandler handler;
};

UncaughtExceptionHook& uncaughtExceptionHook() {
    static UncaughtExceptionHook hook;
    return hook;
}

template <class T>
struct FreeDeleter {
    // Both users receive malloc'd memory from C interfaces, so it must go back through free, not
    // delete.
    void operator()(T* memory) const { std::free(memory); }  // NOLINT: memory from the C library
};

// Turns a name such as "St13runtime_error" into "std::runtime_error"; if demangling fails, the
// mangled name is returned as it is.
std::string demangled(const char* mangled) {
    int status = 0;
    const std::unique_ptr<char, FreeDeleter<char>> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status));
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::vector<std::string> callStackSymbols() {
    std::array<void*, 64> frames{};
    const int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    // The array and its strings are one allocation, so only the array is freed and each line is
    // copied out first. On failure it is null and the list stays empty.
    const std::unique_ptr<char*, FreeDeleter<char*>> symbols(::backtrace_symbols(frames.data(), count));
    std::vector<std::string> lines;
    if (symbols) {
        for (int index = 0; index < count; ++index) {
            lines.emplace_back(symbols.get()[index]);
        }
    }
    return lines;
}

// What std::terminate runs: tells the handler about the exception in flight, if any, then aborts as the
// default handler would.
[[noreturn]] void terminateWithRecord() {
    if (const std::exception_ptr inFlight = std::current_exception()) {
        UncaughtException record;
        const std::type_info* type = abi::__cxa_current_exception_type();
        record.name = type ? demangled(type->name()) : "unknown";
        try {
            // Rethrowing is the way to reach the object behind the exception_ptr, and so its
            // what().
            std::rethrow_exception(inFlight);
        } catch (const std::exception& exception) {
            record.reason = exception.what();
        } catch (...) {  // NOLINT: anything may be thrown; it has no reason to tell
        }
        record.callStackSymbols = callStackSymbols();
        StandardStreams::UncaughtExceptionHandler handler;
        {
            auto& hook = uncaughtExceptionHook();
            std::lock_guard lock(hook.mutex);
            // Copied so that the handler runs unlocked and may itself set another handler without
            // deadlocking.
            handler = hook.handler;
        }
        if (handler) {
            handler(record);
        }
    }
    std::abort();
}

}  // namespace

// The caller shares ownership, so the streams it got stay alive even if setCurrent replaces them
// meanwhile.
std::shared_ptr<StandardStreams> StandardStreams::current() {
    auto& streams = currentStreams();
    std::lock_guard lock(streams.mutex);
    return streams.installed ? streams.installed : processStreams();
}

// A null pointer brings back the process's own streams.
void StandardStreams::setCurrent(std::shared_ptr<StandardStreams> streams) {
    auto& current = currentStreams();
    std::lock_guard lock(current.mutex);
    current.installed = std::move(streams);
}

bool StandardStreams::isOutputTerminal() const {
    return ::isatty(STDOUT_FILENO) == 1;
}

bool StandardStreams::redirectOutputAndErrorTo(const std::filesystem::path& file) {
    // What the program prints can name its user: the file is theirs alone, also when an older run made it.
    if (const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
        descriptor >= 0) {
        ::fchmod(descriptor, S_IRUSR | S_IWUSR);
        ::close(descriptor);
    }
    // Append mode makes both streams write at the file's end, so neither overwrites the other.
    // Both are attempted, so a false result can still leave one redirected.
    const bool output = std::freopen(file.c_str(), "a+", stdout) != nullptr;
    const bool error = std::freopen(file.c_str(), "a+", stderr) != nullptr;
    return output && error;
}

void StandardStreams::setUncaughtExceptionHandler(UncaughtExceptionHandler handler) {
    {
        auto& hook = uncaughtExceptionHook();
        std::lock_guard lock(hook.mutex);
        hook.handler = std::move(handler);
    }
    // Set after the handler is stored, so a terminate from here on finds it. With an empty handler
    // the routine just aborts.
    std::set_terminate(terminateWithRecord);
}

}  // namespace os
