/*
 * Installs a recorder as the process's standard streams and lets the test read and steer it. The
 * recorder is shared between this object and the stream registry, so what the running code does
 * through os::StandardStreams shows up in the accessors here.
 */
#include "support/ScopedStandardStreams.h"

#include <utility>

namespace lumesca::test {

class ScopedStandardStreams::Recorder final : public os::StandardStreams {
  public:
    bool isOutputTerminal() const override { return terminal; }
    // Reports success without moving anything, so the caller carries on as if the streams now went
    // to the file.
    bool redirectOutputAndErrorTo(const std::filesystem::path& file) override {
        redirections.push_back(file);
        return true;
    }
    // A later handler replaces the earlier one, and an empty one counts as none installed.
    void setUncaughtExceptionHandler(UncaughtExceptionHandler installed) override {
        handler = std::move(installed);
    }

    bool terminal = true;
    std::vector<std::filesystem::path> redirections;
    UncaughtExceptionHandler handler;
};

ScopedStandardStreams::ScopedStandardStreams() : recorder_(std::make_shared<Recorder>()) {
    os::StandardStreams::setCurrent(recorder_);
}

ScopedStandardStreams::~ScopedStandardStreams() {
    os::StandardStreams::setCurrent(nullptr);
}

void ScopedStandardStreams::setOutputTerminal(bool terminal) {
    recorder_->terminal = terminal;
}

const std::vector<std::filesystem::path>& ScopedStandardStreams::redirections() const {
    return recorder_->redirections;
}

bool ScopedStandardStreams::hasUncaughtExceptionHandler() const {
    return static_cast<bool>(recorder_->handler);
}

bool ScopedStandardStreams::raiseUncaught(const os::UncaughtException& exception) const {
    if (!recorder_->handler) {
        return false;
    }
    // Runs the handler directly on the calling thread, so its effects can be checked as soon as
    // this returns.
    recorder_->handler(exception);
    return true;
}

}  // namespace lumesca::test
