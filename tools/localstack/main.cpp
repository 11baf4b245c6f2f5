// `lumesca-localstack`: every server of the client on 127.0.0.1 with one seeded school, until SIGINT or SIGTERM.

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "LocalStack.h"
#include "SchoolStore.h"
#include "StackFaults.h"
#include "StackOptions.h"

namespace {

constexpr const char* kLocalStackProgram = "lumesca-localstack";
// Differs from EXIT_FAILURE, so a script can tell wrong options from a stack that could not start.
constexpr int kLocalStackUsageError = 2;

int localStackFail(const std::string& message) {
    fmt::print(stderr, "{}: {}\n", kLocalStackProgram, message);
    return EXIT_FAILURE;
}

// Blocks the stop signals in this thread, before any server thread starts, so every thread inherits the mask
// and only the wait below takes them.
sigset_t localStackStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // sigwait needs the signals blocked. Left unblocked, their default action would end the
    // process at once, without running the destructors in main.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// The stack's log, on standard output from any server thread: one write a line, which the stream keeps whole.
void localStackLog(const std::string& line) {
    fmt::print("{}\n", line);
    // Output to a pipe or a file is buffered in blocks, so without the flush a reader there would
    // see the line late.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lumesca::localstack;

    std::string message;
    bool help = false;
    const auto options = StackOptions::parse(std::vector<std::string>(argv + 1, argv + argc), message, help);
    if (!options) {
        // Help also comes back as no options; the flag separates it from a mistake, so its text
        // goes to standard output with a successful exit.
        if (help) {
            fmt::print("{}", message);
            return EXIT_SUCCESS;
        }
        fmt::print(stderr, "{}: {}\nRun with --help for the options.\n", kLocalStackProgram, message);
        return kLocalStackUsageError;
    }
    // From here on a stop signal stays pending until sigwait takes it, so an interrupt during the
    // start takes effect only after "ready", unless the start fails first.
    const sigset_t stopSignals = localStackStopSignals();

    std::error_code error;
    std::filesystem::create_directories(options->data, error);
    // The return value of create_directories is no use here, since it is false for a folder that
    // already exists. The error code and the second check decide.
    if (error || !std::filesystem::is_directory(options->data)) {
        return localStackFail(fmt::format("cannot use {} as the data folder: {}", options->data.string(),
                                          error ? error.message() : "not a folder"));
    }
    std::string failure;
    const auto store = SchoolStore::open(options->data, options->reset, failure);
    if (!store) {
        return localStackFail(
            fmt::format("cannot open the school in {}: {}", options->data.string(), failure));
    }
    std::optional<StackFaultRates> faultRates = StackFaultRates::standard();
    if (!options->faultRates.empty()) {
        // The rates are read even when no seed is given, so unreadable ones stop the start
        // although they would not be used.
        faultRates = StackFaultRates::read(options->faultRates, failure);
        if (!faultRates) {
            return localStackFail(failure);
        }
    }
    try {
        // The stack works on the store by reference. Being declared later and in an inner scope,
        // it is destroyed first, on a normal stop and on an exception alike.
        LocalStack stack(*store, options->gatewayPort, options->data, localStackLog);
        if (!stack.writeClientFiles(options->data, failure)) {
            return localStackFail(failure);
        }
        if (options->faultSeed) {
            stack.misbehave(
                std::make_shared<StackFaultPlan>(*options->faultSeed, *faultRates, localStackLog));
            fmt::print("faults: seed {}\n", *options->faultSeed);
        }
        const auto configuration = stack.clientConfiguration();
        fmt::print("school: {}\n", (options->data / SchoolStore::kFileName).string());
        fmt::print("configuration: {}\n", (options->data / LocalStack::kConfigFileName).string());
        fmt::print("certificate authority: {}\n", (options->data / LocalStack::kAuthorityFileName).string());
        fmt::print("gateway: {}\n", configuration["servers"]["terminalGateway"].get<std::string>());
        // Printed last, once the client's files are written and any faults are set, so a script
        // can wait for this line before it reads them.
        fmt::print("ready\n");
        std::fflush(stdout);
        int signal = 0;
        // Holds the main thread until SIGINT or SIGTERM arrives. Leaving the block then destroys
        // the stack, and either signal ends in a successful exit.
        sigwait(&stopSignals, &signal);
    } catch (const std::exception& failed) {
        return localStackFail(failed.what());
    }
    return EXIT_SUCCESS;
}
