/*
 * Polls a descriptor on a worker thread, cuts the bytes into lines and posts each to the main
 * loop, with one end notice when the input ends by itself. The stop flag is looked at between
 * polls, so while no input comes the destructor waits about one poll interval for the thread.
 * Posted tasks carry their own copies of the callbacks and may run after the reader is gone.
 */
#include "ScriptInputReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/RunLoop.h"

namespace lumesca::app {
namespace {

// How often the reader looks whether it should stop while no input comes, in milliseconds.
constexpr int kScriptInputPollMilliseconds = 100;

}  // namespace

ScriptInputReader::ScriptInputReader(int descriptor, std::function<void(std::string)> onLine,
                                     std::function<void()> onEnd)
    : descriptor_(descriptor), onLine_(std::move(onLine)), onEnd_(std::move(onEnd)) {
    // The main loop is made before the thread that posts to it, so it outlives the thread at exit.
    os::RunLoop::main();
    reader_ = std::thread([this] { read(); });
}

ScriptInputReader::~ScriptInputReader() {
    stopping_ = true;
    reader_.join();
}

void ScriptInputReader::deliver(std::string line) {
    os::dispatch_main([onLine = onLine_, line = std::move(line)]() mutable { onLine(std::move(line)); });
}

void ScriptInputReader::read() {
    std::string pending;
    char buffer[4096];
    while (!stopping_) {
        pollfd watched{descriptor_, POLLIN, 0};
        const int ready = ::poll(&watched, 1, kScriptInputPollMilliseconds);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            deliver(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        // What is left here holds no line break. With 65,000 bytes pending, a read of 4,096 makes
        // 69,096: the first 65,536 go out as a line and the other 3,560 are dropped.
        if (pending.size() >= kLongestLine) {
            deliver(pending.substr(0, kLongestLine));
            pending.clear();
        }
    }
    // A stopped reader sends neither its unfinished line nor the end notice; at a real end, a last
    // line without a line break is still delivered.
    if (stopping_) {
        return;
    }
    if (!pending.empty()) {
        deliver(std::move(pending));
    }
    os::dispatch_main([onEnd = onEnd_] { onEnd(); });
}

}  // namespace lumesca::app
