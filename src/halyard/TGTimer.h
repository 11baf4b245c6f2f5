#pragma once

#include <functional>
#include <memory>

#include "platform/os/DispatchQueue.h"
#include "platform/os/Timer.h"

namespace halyard {

// A one-shot or repeating timer on a dispatch queue's loop, with its deadline remembered. The session runs
// its service and run ticks on two of them. Use a timer on its queue (its first start may come from the
// thread that makes it). A scheduled timer keeps itself alive until it is invalidated or, one-shot, fired.
class TGTimer : public std::enable_shared_from_this<TGTimer> {
  public:
    using Completion = std::function<void()>;

    // Deadline of a timer never started.
    static constexpr double kNeverStartedDate = 2147483647.0;

    // initWithTimeout_repeat_completion_queue: not scheduled until start().
    static std::shared_ptr<TGTimer> make(double timeout, bool repeat, Completion completion, os::DispatchQueue& queue);

    struct Token;  // only make() can make one
    TGTimer(const Token&, double timeout, bool repeat, Completion completion, os::DispatchQueue& queue);
    TGTimer(const TGTimer&) = delete;
    TGTimer& operator=(const TGTimer&) = delete;
    ~TGTimer();

    void start();
    void invalidate();
    void fireAndInvalidate();
    bool isScheduled() const { return timer_ != nullptr; }
    void resetTimeout(double timeout);
    // Seconds until the deadline (negative once passed); the largest double after invalidation.
    double remainingTime() const;

    double timeout() const { return timeout_; }
    bool repeat() const { return repeat_; }
    double timeoutDate() const { return timeoutDate_; }

  private:
    void fired();

    double timeout_;
    const bool repeat_;
    const Completion completion_;
    os::DispatchQueue& queue_;
    std::shared_ptr<os::Timer> timer_;
    double timeoutDate_ = kNeverStartedDate;
};

}  // namespace halyard
