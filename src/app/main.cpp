// The `lumesca` executable: the client started headless in a sandbox, run until SIGINT or SIGTERM, or
// until its finger script ends.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "CommandLine.h"
#include "HeadlessDevices.h"
#include "HeadlessPageLoader.h"
#include "OutputCopy.h"
#include "ScreenPrinter.h"
#include "ScriptedRun.h"
#include "TerminationSignals.h"
#include "TopScreenWatcher.h"
#include "ViewTreeRecord.h"
#include "chat/IMServerManager.h"
#include "foundation/Config.h"
#include "frame/AppDelegate.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Files.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/Application.h"
#include "platform/ui/GlyphAdvances.h"
#include "platform/ui/ScreenshotFolder.h"
#include "platform/ui/ScriptedFinger.h"
#include "platform/ui/Window.h"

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
    // Finding and opening the text faces is one of the longest steps of a cold start, and the launch measures
    // no text until its first screen is laid out: the faces open beside everything else the run sets up,
    // and a measurement that comes first waits for them. Not before the environment is final, which
    // fontconfig reads.
    const std::jthread openFaces([] { ui::GlyphAdvances::shared(); });

    std::string deviceError;
    if (!lumesca::app::fillAlbum(line->album, deviceError) ||
        (line->microphone && !lumesca::app::chooseMicrophone(*line->microphone, deviceError))) {
        return fail(deviceError);
    }

    std::optional<std::vector<std::string>> scriptLines;
    if (line->script && !line->scriptFromStandardInput()) {
        std::string scriptError;
        scriptLines = lumesca::app::ScriptedRun::readFile(*line->script, scriptError);
        if (!scriptLines) {
            return fail(scriptError);
        }
    }
    std::optional<ui::ScreenshotFolder> pictures;
    if (line->screenshots) {
        pictures.emplace(absolutePath(*line->screenshots));
        if (!pictures->prepare()) {
            return fail(fmt::format("cannot write pictures into {}", line->screenshots->string()));
        }
    }

    // Taken before launch, which moves standard output and error into the log folder when no terminal is
    // attached.
    lumesca::app::ScreenPrinter printer;
    const lumesca::app::OutputCopy errors(STDERR_FILENO);
    const auto report = [&errors](const std::string& message) {
        errors.write(fmt::format("{}: {}\n", kProgram, message));
    };
    const auto takePicture = [&pictures](ui::Window& window,
                                         const std::string& label) -> std::optional<std::string> {
        if (!pictures) {
            return "pictures are not being taken (see --screenshots)";
        }
        const auto picture = pictures->save(window, label);
        // Beside each picture, what it shows as data: a check outside the app judges the screen by both.
        if (!picture || !os::writeFileAtomically(std::filesystem::path(*picture).replace_extension(".json"),
                                                 lumesca::app::viewTreeRecord(window).dump(1))) {
            return fmt::format("cannot write a picture into {}", pictures->folder().string());
        }
        return std::nullopt;
    };

    lumesca::app::TopScreenWatcher watcher;
    if (line->printScreen) {
        watcher.addListener(
            [&printer](ui::Window& window, const ui::ViewController* top) { printer.print(window, top); });
    }
    if (pictures && !line->shotsOnly) {
        watcher.addListener([&](ui::Window& window, const ui::ViewController* top) {
            if (const auto problem = takePicture(window, top ? top->className() : "none")) {
                report(*problem);
            }
        });
    }

    lumesca::IMServerManager::install();
    auto& application = ui::Application::shared();
    application.setDelegate(std::make_shared<lumesca::AppDelegate>());
    // A run cut short by a signal before its script ended has not done what the script says.
    int exitStatus = line->script ? 1 : EXIT_SUCCESS;
    bool ending = false;
    const auto end = [&application, &ending] {
        // A signal may come while the script's own end is on its way: the app terminates once.
        if (std::exchange(ending, true)) {
            return;
        }
        application.deliverTerminate();
        os::RunLoop::main().stop();
    };
    std::unique_ptr<lumesca::app::ScriptedRun> script;
    const lumesca::app::TerminationSignals signals([&](int signal) {
        // Once every line given has run, a signal ends the run as `quit` would; before that the run has not
        // done what its script says, and the person must learn where it stopped.
        if (script && !script->finger().isFinished()) {
            if (const auto unfinished = script->finger().unfinishedLine()) {
                report(fmt::format("{} ended the run before the script's end, at {}",
                                   lumesca::app::TerminationSignals::name(signal), *unfinished));
            } else {
                exitStatus = script->finger().status();
            }
        }
        end();
    });
    // Installed before launch, so the pages the first screens load are fetched as well.
    const lumesca::app::InstalledHeadlessPageLoader pageLoader(std::make_shared<net::HttpClient>());
    application.deliverLaunch();
    if (watcher.hasListeners()) {
        watcher.start();
    }

    if (line->script) {
        ui::ScriptedFinger::Hooks hooks;
        hooks.report = report;
        hooks.printScreen = [&printer] { printer.printNow(); };
        hooks.shot = [&takePicture](const std::string& name) -> std::optional<std::string> {
            const auto window = ui::Window::keyWindow();
            return window ? takePicture(*window, name) : std::optional<std::string>("no window shows");
        };
        hooks.afterCommand = [&watcher] { watcher.check(); };
        hooks.finished = [&exitStatus, &end](int status) {
            exitStatus = status;
            os::dispatch_main(end);
        };
        script = std::make_unique<lumesca::app::ScriptedRun>(line->strict, line->failOn,
                                                             std::move(scriptLines), std::move(hooks));
    }
    os::RunLoop::main().run();

    script.reset();
    watcher.stop();
    application.reset();
    return exitStatus;
}
