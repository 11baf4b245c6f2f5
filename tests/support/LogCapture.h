#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumesca::test {

class CapturedLines;

// Collects every log line, formatted as the app's sinks write it, from construction to destruction.
class LogCapture {
  public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;
    // All lines joined, for failure messages.
    std::string text() const;

  private:
    std::shared_ptr<CapturedLines> sink_;
};

}  // namespace lumesca::test
