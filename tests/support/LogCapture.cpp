/*
 * Registers a spdlog sink that keeps each formatted message in memory, and answers queries from
 * copies of that list, so logging can go on while a test reads.
 */
#include "support/LogCapture.h"

#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "foundation/Logging.h"

namespace lumesca::test {

class CapturedLines final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> lines() {
        std::lock_guard guard(mutex_);
        return lines_;
    }

  protected:
    // base_sink calls this with mutex_ already held; locking it again here would deadlock.
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        std::string line(formatted.data(), formatted.size());
        // The formatter's line ending goes, so "saved\n" is stored as "saved" and text() can add
        // exactly one break per line.
        while (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        lines_.push_back(std::move(line));
    }

    void flush_() override {}

  private:
    std::vector<std::string> lines_;  // guarded by base_sink's mutex_
};

LogCapture::LogCapture() : sink_(std::make_shared<CapturedLines>()) {
    Logging::addSink(sink_);
}

LogCapture::~LogCapture() {
    Logging::removeSink(sink_);
}

std::vector<std::string> LogCapture::lines() const {
    return sink_->lines();
}

bool LogCapture::contains(std::string_view text) const {
    // Each line is searched alone, so text spanning two messages is never found.
    for (const auto& line : lines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string LogCapture::text() const {
    std::string joined;
    for (const auto& line : lines()) {
        joined += line;
        joined += '\n';
    }
    return joined;
}

}  // namespace lumesca::test
