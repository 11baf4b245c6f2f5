// The `lumesca` executable: the client started headless in a sandbox, run until SIGINT or SIGTERM.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "CommandLine.h"
#include "ScreenPrinter.h"
#include "TerminationSignals.h"
#include "chat/IMServerManager.h"
#include "foundation/Config.h"
#include "frame/AppDelegate.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/Application.h"

namespace {

constexpr const char* kProgram = "lumesca";
constexpr int kUsageError = 2;

int fail(const std::string& message) {
    fmt::print(stderr, "{}: {}\n", kProgram, message);
    return kUsageError;
}

std::filesystem::path absolutePath(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

// Points the configuration at `file`, merged over the shipped one.
bool useConfiguration(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    ::setenv(lumesca::Config::kOverrideVariable, absolutePath(file).c_str(), 1);
    return lumesca::Config::shared().reload();
}

}  // namespace

int main(int argc, char** argv) {
    using lumesca::app::CommandLine;

    std::string error;
    const auto line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        fmt::print(stderr, "{}\n", CommandLine::usage(kProgram));
        return fail(error);
    }
    if (line->help) {
        fmt::print("{}", CommandLine::usage(kProgram));
        return EXIT_SUCCESS;
    }
    // Before any thread starts, so that only the signal thread takes them.
    if (!lumesca::app::TerminationSignals::blockInThisThread()) {
        return fail("cannot take over SIGINT and SIGTERM");
    }
    if (line->home) {
        os::Sandbox::setHome(absolutePath(*line->home));
    }
    if (line->config && !useConfiguration(*line->config)) {
        return fail(fmt::format("cannot read the configuration {}", line->config->string()));
    }

    // Taken before launch, which moves standard output into the log folder when no terminal is attached.
    std::optional<lumesca::app::ScreenPrinter> printer;
    if (line->printScreen) {
        printer.emplace();
    }

    lumesca::IMServerManager::install();
    auto& application = ui::Application::shared();
    application.setDelegate(std::make_shared<lumesca::AppDelegate>());
    const lumesca::app::TerminationSignals signals([&application](int) {
        application.deliverTerminate();
        os::RunLoop::main().stop();
    });
    application.deliverLaunch();
    if (printer) {
        printer->start();
    }
    os::RunLoop::main().run();

    if (printer) {
        printer->stop();
    }
    application.reset();
    return EXIT_SUCCESS;
}
