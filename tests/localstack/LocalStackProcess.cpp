/*
 * Runs the stack's executable as a child process in two ways: kept alive beside a test until
 * stop(), or run once to its end with its output captured. The constructor passes the data folder,
 * waits for the ready line and records whether it came, and the path getters build on the same
 * folder. Waits are bounded by kRealTimeCeilingSeconds.
 */
#include "LocalStackProcess.h"

#include <signal.h>

#include "platform/os/Files.h"
#include "support/ChildExitReport.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// Inside single quotes the shell treats only the quote itself as special, so each one closes the
// string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string localStackShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

LocalStackProcess::LocalStackProcess(const std::filesystem::path& data,
                                     std::vector<std::string> extraArguments)
    : data_(data) {
    std::vector<std::string> arguments{"--data", data.string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    process_ = ChildProcess::start(LUMESCA_LOCALSTACK, arguments);
    ready_ = process_ && process_->readUntil("ready\n", kRealTimeCeilingSeconds);
}

nlohmann::json LocalStackProcess::configuration() const {
    const auto text = os::readFile(configurationFile());
    // Parsing runs with exceptions off: an unreadable file gives a null value and malformed text a
    // discarded one, so neither throws here.
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

std::filesystem::path LocalStackProcess::configurationFile() const {
    return data_ / "lumesca-config.json";
}

std::filesystem::path LocalStackProcess::authorityFile() const {
    return data_ / "ca.pem";
}

std::optional<int> LocalStackProcess::stop() {
    // Nothing is returned as well when the process never started or the signal could not be sent.
    if (!process_ || !process_->sendSignal(SIGTERM)) {
        return std::nullopt;
    }
    // Everything it wrote up to its end, for a test that reads its log afterwards.
    process_->readToEnd(kRealTimeCeilingSeconds);
    return process_->wait(kRealTimeCeilingSeconds);
}

std::string LocalStackProcess::exitReport() const {
    return process_ ? childExitReport(*process_) : "the stack did not start\n";
}

LocalStackProcess::Finished LocalStackProcess::runToEnd(const std::vector<std::string>& arguments) {
    // Through the shell, so the message on standard error is read too.
    std::string command = localStackShellQuoted(LUMESCA_LOCALSTACK);
    for (const auto& argument : arguments) {
        command += " " + localStackShellQuoted(argument);
    }
    const auto process = ChildProcess::start("/bin/sh", {"-c", command + " 2>&1"});
    if (!process) {
        return {};
    }
    process->readToEnd(kRealTimeCeilingSeconds);
    return {process->wait(kRealTimeCeilingSeconds), process->output()};
}

}  // namespace lumesca::test
