#include "halyard/IMLog.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "halyard/IMLogFiles.h"
#include "platform/os/Clock.h"
#include "platform/os/DispatchQueue.h"
#include "platform/os/Sandbox.h"

namespace halyard {
namespace {

// The process-wide log state: one serial queue, and the run's files, made on the queue at the first line.
class IMLogState {
  public:
    static IMLogState& shared() {
        static IMLogState state;
        return state;
    }

    os::DispatchQueue& queue() { return queue_; }
    // Only touched on the queue.
    std::optional<IMLogFiles>& files() { return files_; }

  private:
    IMLogState() : queue_("com.halyard.log") {}

    // The files are declared first so that they outlive the queue: lines logged while the process exits (the
    // voice engine's teardown, for one) are still being written when the queue's thread is joined.
    std::optional<IMLogFiles> files_;
    os::DispatchQueue queue_;
};

std::string logLinePrefix(os::Seconds moment) {
    const double whole = std::floor(moment);
    const auto seconds = static_cast<std::time_t>(whole);
    const int milliseconds = static_cast<int>((moment - whole) * 1000.0);
    std::tm local{};
    localtime_r(&seconds, &local);
    char minute[32];
    std::strftime(minute, sizeof minute, "%Y-%m-%d %H:%M", &local);
    char rest[16];
    std::snprintf(rest, sizeof rest, ":%2d.%.3d ", local.tm_sec, milliseconds);
    return std::string(minute) + rest;
}

}  // namespace

void IMLogLine(std::string text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::string line = logLinePrefix(os::now()) + text;
    IMLogState::shared().queue().async([line = std::move(line)] {
        auto& files = IMLogState::shared().files();
        if (!files) {
            files.emplace(os::Sandbox::documents());
        }
        files->append(line);
    });
}

void IMLogFlush() {
    IMLogState::shared().queue().sync([] {});
}

void IMLogPrepare() {
    IMLogState::shared();
}

void IMLogStartNewRun() {
    IMLogState::shared().queue().sync([] { IMLogState::shared().files().reset(); });
}

}  // namespace halyard
