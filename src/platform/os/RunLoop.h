#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/os/Clock.h"

namespace os {

using Task = std::function<void()>;
using TaskId = std::uint64_t;

// A loop of tasks ordered by deadline on the process clock, then by the order they were posted.
// The main loop is RunLoop::main(); every DispatchQueue runs one of its own on a worker thread.
// Posting and cancelling are safe from any thread; running is done by the loop's one thread.
class RunLoop {
  public:
    RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    ~RunLoop();

    // The main thread's loop: UI, callbacks, timers and the database run here. An object whose threads
    // post here touches it in its constructor, so that the loop, made first, is destroyed last at exit.
    static RunLoop& main();

    // Posting to a loop that is being destroyed drops the task and answers 0, which no task id ever is.
    TaskId post(Task task);
    TaskId postAfter(Seconds delay, Task task);
    TaskId postAt(Seconds deadline, Task task);
    // Returns whether the task was still waiting.
    bool cancel(TaskId id);

    // Runs until stop(). Runs nest: a task may call run() again (a blocking prompt does), and stop()
    // ends the innermost run.
    void run();
    void stop();
    bool isRunning() const;

    // Runs every task that is due now, including tasks those tasks post for now. Returns how many ran.
    std::size_t runPending();

    // Runs tasks as they come until `done` answers true or `realTimeout` seconds of real time pass.
    // For tests waiting on work from other threads. Returns the last answer of `done`.
    bool runUntil(const std::function<bool()>& done, double realTimeout = 10.0);

    // Moves a manual clock forward by `seconds`, running every task that falls due on the way in
    // deadline order, with the clock set to each task's deadline while it runs.
    void advance(Seconds seconds);

    // Drops every waiting task. For test fixtures that reuse the main loop.
    void discardAll();

    std::size_t pendingCount() const;
    std::optional<Seconds> nextDeadline() const;

    // True on the thread currently running this loop (the main loop also counts the thread that first
    // created it, so main-thread checks hold before the first run).
    bool isCurrent() const;

  private:
    struct Key {
        Seconds deadline;
        TaskId id;
        auto operator<=>(const Key&) const = default;
    };

    std::optional<Task> takeDue(Seconds moment);
    void runLoop(const std::function<bool()>& done, RealDeadline cap);

    const std::shared_ptr<WaitSignal> signal_;  // its mutex guards everything below
    std::map<Key, Task> tasks_;
    std::unordered_map<TaskId, Seconds> deadlines_;
    TaskId nextId_ = 1;
    int runDepth_ = 0;
    int stopRequests_ = 0;
    bool closed_ = false;
    std::thread::id owner_;
};

// Runs `task` on the main loop at its next turn. Safe from any thread.
void dispatch_main(Task task);
// Runs `task` on the main loop after `seconds` on the process clock.
TaskId dispatch_after(Seconds seconds, Task task);
bool isMainThread();

}  // namespace os
