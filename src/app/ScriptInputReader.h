#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace lumesca::app {

// Reads a finger script from a file descriptor (standard input) on a thread of its own, line by line as
// they come, so a person at a terminal can type commands while the app runs; each line and the end of
// the input are handed to the main loop. Stops reading when destroyed, whether or not the input ended.
class ScriptInputReader {
  public:
    // The longest line taken, in bytes; a longer one is cut there, so a stream without line breaks cannot
    // grow the buffer without end.
    static constexpr std::size_t kLongestLine = 64 * 1024;

    ScriptInputReader(int descriptor, std::function<void(std::string line)> onLine,
                      std::function<void()> onEnd);
    ScriptInputReader(const ScriptInputReader&) = delete;
    ScriptInputReader& operator=(const ScriptInputReader&) = delete;
    ~ScriptInputReader();

  private:
    void read();
    void deliver(std::string line);

    int descriptor_;
    std::function<void(std::string)> onLine_;
    std::function<void()> onEnd_;
    std::atomic<bool> stopping_{false};
    std::thread reader_;
};

}  // namespace lumesca::app
