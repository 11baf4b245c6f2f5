#include "platform/os/Timer.h"

#include <algorithm>
#include <cmath>

namespace os {

struct Timer::Token {};

std::shared_ptr<Timer> Timer::scheduled(Seconds interval, bool repeats, Callback callback, RunLoop& loop) {
    auto timer = std::make_shared<Timer>(Token{}, interval, repeats, std::move(callback), loop);
    std::lock_guard lock(timer->mutex_);
    timer->scheduleLocked(now() + timer->interval_);
    return timer;
}

Timer::Timer(const Token&, Seconds interval, bool repeats, Callback callback, RunLoop& loop)
    // A repeating timer with no interval would spin the loop; the platform clamps it the same way.
    : interval_(repeats ? std::max(interval, 0.0001) : std::max(interval, 0.0)),
      repeats_(repeats),
      callback_(std::move(callback)),
      loop_(loop) {}

Timer::~Timer() = default;

void Timer::scheduleLocked(Seconds moment) {
    if (pending_ != 0) {
        loop_.cancel(pending_);
    }
    fireDate_ = moment;
    // The scheduled task holds the timer, which is what keeps an unreferenced scheduled timer alive.
    auto self = shared_from_this();
    // The task learns its own id only once postAt has returned. A loop on another thread may already be
    // running it by then, so the id is read in onDeadline, under the lock this function is called with.
    auto id = std::make_shared<TaskId>(0);
    pending_ = loop_.postAt(moment, [self, id] { self->onDeadline(id); });
    *id = pending_;
}

void Timer::onDeadline(const std::shared_ptr<const TaskId>& id) {
    {
        std::lock_guard lock(mutex_);
        if (!valid_ || *id != pending_) {
            return;
        }
        pending_ = 0;
        if (repeats_) {
            // Like the platform: the next firing keeps the cadence, skipping firings that were missed.
            Seconds next = fireDate_ + interval_;
            const Seconds current = now();
            if (next <= current) {
                next += std::ceil((current - next) / interval_) * interval_;
                if (next <= current) {
                    next += interval_;
                }
            }
            scheduleLocked(next);
        } else {
            valid_ = false;
        }
    }
    auto keepAlive = shared_from_this();
    callback_(*this);
}

void Timer::invalidate() {
    // The loop's task may hold the last reference: keep the timer alive while it cancels that task.
    const auto keepAlive = shared_from_this();
    std::lock_guard lock(mutex_);
    valid_ = false;
    if (pending_ != 0) {
        loop_.cancel(pending_);
        pending_ = 0;
    }
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

Seconds Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    return fireDate_;
}

void Timer::setFireDate(Seconds moment) {
    const auto keepAlive = shared_from_this();
    std::lock_guard lock(mutex_);
    if (!valid_) {
        return;
    }
    scheduleLocked(moment);
}

void Timer::fire() {
    const auto keepAlive = shared_from_this();
    {
        std::lock_guard lock(mutex_);
        if (!valid_) {
            return;
        }
        if (!repeats_) {
            valid_ = false;
            if (pending_ != 0) {
                loop_.cancel(pending_);
                pending_ = 0;
            }
        }
    }
    callback_(*this);
}

}  // namespace os
