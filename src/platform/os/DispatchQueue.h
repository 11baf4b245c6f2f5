#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/os/RunLoop.h"

namespace os {

// A serial queue with its own worker thread: tasks run one at a time, in order, off the main thread.
// Its delayed tasks and timers (Timer::scheduled(..., queue.loop())) follow the process clock, so a manual
// clock drives them too. Results for feature state go back through dispatch_main.
class DispatchQueue {
  public:
    explicit DispatchQueue(std::string label);
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;
    // Runs what is already due, then stops the worker; later delayed tasks are dropped.
    ~DispatchQueue();

    const std::string& label() const { return label_; }
    RunLoop& loop() { return loop_; }

    TaskId async(Task task);
    TaskId asyncAfter(Seconds delay, Task task);
    bool cancel(TaskId id) { return loop_.cancel(id); }
    // Runs `task` on the queue and waits for it; runs it in place when called from the queue itself.
    void sync(const Task& task);

    bool isCurrent() const { return loop_.isCurrent(); }

  private:
    std::string label_;
    RunLoop loop_;
    std::jthread worker_;
};

}  // namespace os
