#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace os {

// Seconds since 1970-01-01 00:00 UTC, with a fraction.
using Seconds = double;

// What a loop sleeps on. Shared, so that a clock waking a loop never touches a loop that is gone.
struct WaitSignal {
    std::mutex mutex;
    std::condition_variable condition;
};
using RealDeadline = std::optional<std::chrono::steady_clock::time_point>;

// The only source of "now" and of timer deadlines. Production runs on the system clock; tests swap in a
// ManualClock so that minutes of timers pass in microseconds.
class Clock {
  public:
    virtual ~Clock() = default;

    virtual Seconds now() const = 0;

    // Blocks the caller, which holds `lock` on `signal.mutex`, until `deadline` on this clock has passed,
    // the signal is notified, or the real-time `cap` is reached. Spurious returns are allowed: callers
    // re-check.
    virtual void waitUntil(std::unique_lock<std::mutex>& lock, const std::shared_ptr<WaitSignal>& signal,
                           Seconds deadline, RealDeadline cap) const = 0;
};

class SystemClock final : public Clock {
  public:
    Seconds now() const override;
    void waitUntil(std::unique_lock<std::mutex>& lock, const std::shared_ptr<WaitSignal>& signal,
                   Seconds deadline, RealDeadline cap) const override;
};

// A clock that moves only when told to. Loops waiting on it (worker queues included) wake whenever it moves.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(Seconds start = kDefaultStart);

    Seconds now() const override;
    void waitUntil(std::unique_lock<std::mutex>& lock, const std::shared_ptr<WaitSignal>& signal,
                   Seconds deadline, RealDeadline cap) const override;

    void set(Seconds moment);
    void advance(Seconds seconds) { set(now() + seconds); }

    // 2016-05-04 13:07:09 UTC: a fixed, recognisable start for reproducible tests.
    static constexpr Seconds kDefaultStart = 1462367229.0;

  private:
    mutable std::mutex mutex_;  // guards now_ and waiters_
    Seconds now_;
    mutable std::vector<std::shared_ptr<WaitSignal>> waiters_;
};

// The process's clock. Defaults to the system clock. Callers keep the returned pointer for as long as they
// use it, so a test swapping clocks never frees one under them.
std::shared_ptr<Clock> currentClock();
Seconds now();
void setClock(std::shared_ptr<Clock> clock);

// Installs a fresh manual clock and returns it; the system clock comes back with restoreSystemClock().
std::shared_ptr<ManualClock> useManualClock(Seconds start = ManualClock::kDefaultStart);
void restoreSystemClock();

}  // namespace os
