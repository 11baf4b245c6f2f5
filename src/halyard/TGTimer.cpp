/*
 * Runs a callback once or repeatedly on a queue's loop and remembers when it is next due. start()
 * schedules an os::Timer whose task calls fired(); that runs the callback and, for a one-shot,
 * ends in invalidate(). The task and timer_ hold each other, and giving up timer_ in invalidate()
 * ends that cycle.
 */
#include "halyard/TGTimer.h"

#include <limits>

#include "platform/os/Clock.h"

namespace halyard {

struct TGTimer::Token {};

std::shared_ptr<TGTimer> TGTimer::make(double timeout, bool repeat, Completion completion, os::DispatchQueue& queue) {
    return std::make_shared<TGTimer>(Token{}, timeout, repeat, std::move(completion), queue);
}

TGTimer::TGTimer(const Token&, double timeout, bool repeat, Completion completion, os::DispatchQueue& queue)
    : timeout_(timeout), repeat_(repeat), completion_(std::move(completion)), queue_(queue) {}

TGTimer::~TGTimer() {
    if (timer_) {
        timer_->invalidate();
    }
}

void TGTimer::start() {
    timeoutDate_ = os::now() + timeout_;
    if (timer_) {
        timer_->invalidate();
    }
    // The source holds the timer strongly, as a scheduled timer must outlive its holder's reference.
    timer_ = os::Timer::scheduled(
        timeout_, repeat_, [self = shared_from_this()](os::Timer&) { self->fired(); }, queue_.loop());
}

void TGTimer::fired() {
    if (repeat_) {
        // Moved on before the callback runs, so remainingTime() read inside it counts to the next
        // firing: with a timeout of 5, firing at 100 sets 105.
        timeoutDate_ = os::now() + timeout_;
    }
    if (completion_) {
        completion_();
    }
    if (!repeat_) {
        invalidate();
    }
}

void TGTimer::invalidate() {
    timeoutDate_ = 0;
    if (timer_) {
        // The source's task may hold the last reference to this timer.
        const auto keepAlive = shared_from_this();
        // Moving empties timer_ first, so isScheduled() is already false while the source is being
        // invalidated.
        auto timer = std::move(timer_);
        timer->invalidate();
    }
}

void TGTimer::fireAndInvalidate() {
    if (completion_) {
        completion_();
    }
    invalidate();
}

void TGTimer::resetTimeout(double timeout) {
    invalidate();
    timeout_ = timeout;
    start();
}

double TGTimer::remainingTime() const {
    // Catches the 0 that invalidate() writes.
    if (timeoutDate_ < 1.1920928955078125e-7) {
        return std::numeric_limits<double>::max();
    }
    return timeoutDate_ - os::now();
}

}  // namespace halyard
