#include "platform/os/Clock.h"

#include <algorithm>
#include <cmath>

namespace os {
namespace {

// The clock is swapped only by tests, between runs; readers take a copy of the pointer so a swap never
// frees a clock under a reader.
struct ClockHolder {
    std::mutex mutex;
    std::shared_ptr<Clock> current = std::make_shared<SystemClock>();
};

ClockHolder& holder() {
    static ClockHolder instance;
    return instance;
}

}  // namespace

Seconds SystemClock::now() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SystemClock::waitUntil(std::unique_lock<std::mutex>& lock, const std::shared_ptr<WaitSignal>& signal,
                            Seconds deadline, RealDeadline cap) const {
    // Waiting in steady time keeps a far deadline from overflowing and survives wall-clock jumps well enough.
    auto until = std::chrono::steady_clock::time_point::max();
    if (std::isfinite(deadline)) {
        const double remaining = std::clamp(deadline - now(), 0.0, 3600.0 * 24.0 * 365.0);
        until = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(remaining));
    }
    if (cap) {
        until = std::min(until, *cap);
    }
    if (until == std::chrono::steady_clock::time_point::max()) {
        signal->condition.wait(lock);
    } else {
        signal->condition.wait_until(lock, until);
    }
}

ManualClock::ManualClock(Seconds start) : now_(start) {}

Seconds ManualClock::now() const {
    std::lock_guard guard(mutex_);
    return now_;
}

void ManualClock::waitUntil(std::unique_lock<std::mutex>& lock, const std::shared_ptr<WaitSignal>& signal,
                            Seconds deadline, RealDeadline cap) const {
    // Time moves only through set(); register so that set() wakes us, then sleep until woken. The caller
    // read the time before calling: if set() moved it past the deadline since, it found no waiter to wake,
    // so look again under the clock's lock rather than sleep through the deadline.
    {
        std::lock_guard guard(mutex_);
        if (now_ >= deadline) {
            return;
        }
        waiters_.push_back(signal);
    }
    if (cap) {
        signal->condition.wait_until(lock, *cap);
    } else {
        signal->condition.wait(lock);
    }
    std::lock_guard guard(mutex_);
    if (auto found = std::find(waiters_.begin(), waiters_.end(), signal); found != waiters_.end()) {
        waiters_.erase(found);
    }
}

void ManualClock::set(Seconds moment) {
    std::vector<std::shared_ptr<WaitSignal>> toWake;
    {
        std::lock_guard guard(mutex_);
        now_ = moment;
        toWake = waiters_;
    }
    // Taking each waiter's own lock before notifying means a waiter that registered but has not yet
    // started waiting cannot miss the wake-up. The clock's lock is not held here, so lock order stays
    // "loop, then clock" everywhere.
    for (const auto& waiter : toWake) {
        { std::lock_guard loopLock(waiter->mutex); }
        waiter->condition.notify_all();
    }
}

std::shared_ptr<Clock> currentClock() {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    return h.current;
}

Seconds now() {
    return currentClock()->now();
}

void setClock(std::shared_ptr<Clock> clock) {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    h.current = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::shared_ptr<ManualClock> useManualClock(Seconds start) {
    auto manual = std::make_shared<ManualClock>(start);
    setClock(manual);
    return manual;
}

void restoreSystemClock() {
    setClock(nullptr);
}

}  // namespace os
