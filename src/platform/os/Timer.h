#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/os/RunLoop.h"

namespace os {

// A one-shot or repeating timer on a run loop, with a fire date that can be moved. The loop keeps a
// scheduled timer alive until it is invalidated (or, for a one-shot timer, until it has fired), so holders
// may keep only a weak reference. Safe to use from any thread; the callback runs on the timer's loop.
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    using Callback = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduled(Seconds interval, bool repeats, Callback callback,
                                            RunLoop& loop = RunLoop::main());

    struct Token;  // only scheduled() can make one
    Timer(const Token&, Seconds interval, bool repeats, Callback callback, RunLoop& loop);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    void invalidate();
    bool isValid() const;

    Seconds timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    Seconds fireDate() const;
    // Moves the next firing; a date in the past fires at the loop's next turn.
    void setFireDate(Seconds moment);
    // Fires now, outside the schedule; a one-shot timer is then invalid.
    void fire();

    // A fire date that never comes.
    static constexpr Seconds kDistantFuture = 64092211200.0;  // 4001-01-01

  private:
    void scheduleLocked(Seconds moment);
    void onDeadline(const std::shared_ptr<const TaskId>& id);

    const Seconds interval_;
    const bool repeats_;
    const Callback callback_;
    RunLoop& loop_;

    mutable std::mutex mutex_;  // guards the three fields below
    bool valid_ = true;
    Seconds fireDate_ = 0;
    TaskId pending_ = 0;
};

}  // namespace os
