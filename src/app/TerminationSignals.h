#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace lumesca::app {

// SIGINT and SIGTERM, taken by a thread of their own rather than an asynchronous handler, so that what
// they start runs on the main loop like any other task.
class TerminationSignals {
  public:
    // Blocks both signals in the calling thread. Call it before any other thread starts, so that every
    // thread inherits the mask and only the waiting thread ever takes them.
    static bool blockInThisThread();
    // "SIGINT" or "SIGTERM".
    static const char* name(int signal);

    // Starts waiting; `onSignal` runs on the main loop with the signal's number, once.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;
    // Stops waiting.
    ~TerminationSignals();

  private:
    void wait();

    std::function<void(int)> onSignal_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> received_{false};
    std::thread waiter_;
};

}  // namespace lumesca::app
