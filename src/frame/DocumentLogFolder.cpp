/*
 * Sends the process output to a log file when no terminal is attached, and keeps a separate file
 * of uncaught exceptions. Both files live in the folder that path() creates on demand, so no
 * earlier set-up call is needed.
 */
#include "frame/DocumentLogFolder.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/os/StandardStreams.h"

namespace lumesca {

std::filesystem::path DocumentLogFolder::path() {
    const std::filesystem::path folder = os::Sandbox::documents() / kFolderName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A failure is only logged and the path is still returned, so callers notice it when their own
    // write fails.
    if (error) {
        LOG_ERROR("cannot create {}: {}", folder.string(), error.message());
    }
    return folder;
}

bool DocumentLogFolder::redirectNSLogToDocumentFolder() {
    const auto streams = os::StandardStreams::current();
    if (streams->isOutputTerminal()) {
        return false;
    }
    const std::filesystem::path file = path() / (LocalTimeUtil::getCurrentTime() + ".log");
    const bool moved = streams->redirectOutputAndErrorTo(file);
    // Installed even if the streams could not be moved, but not when a terminal is attached, since
    // that case has already returned.
    streams->setUncaughtExceptionHandler(
        [](const os::UncaughtException& exception) { appendUncaughtException(exception); });
    return moved;
}

std::string DocumentLogFolder::recordOf(const os::UncaughtException& exception, const std::string& time) {
    std::string symbols;
    for (const auto& symbol : exception.callStackSymbols) {
        symbols += symbol + "\r\n";
    }
    return fmt::format(
        "<- {} ->[ Uncaught Exception ]\r\nName: {}, Reason: {}\r\n[ Fe Symbols Start ]\r\n{}[ Fe Symbols "
        "End "
        "]\r\n\r\n",
        time, exception.name, exception.reason, symbols);
}

bool DocumentLogFolder::appendUncaughtException(const os::UncaughtException& exception) {
    const std::filesystem::path file = path() / kUncaughtExceptionFile;
    const std::string record = recordOf(exception, LocalTimeUtil::getCurrentTime());
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return os::writeFileAtomically(file, record);
    }
    // Binary mode keeps the "\r\n" of the record as it is on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << record;
    // A write error may surface only when the buffer is flushed, so the flush comes before the
    // stream state is read.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace lumesca
