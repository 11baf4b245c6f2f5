/*
 * Counts running exchanges in one atomic and posts a report to the main loop when the count leaves
 * or returns to zero.
 */
#include "platform/net/NetworkActivity.h"

#include <utility>

#include "platform/os/RunLoop.h"

namespace net {

NetworkActivity& NetworkActivity::shared() {
    static NetworkActivity instance;
    return instance;
}

void NetworkActivity::setObserver(Observer observer) {
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(observer);
}

void NetworkActivity::exchangeStarted() {
    // fetch_add() returns the count before the addition, so going from 0 to 1 reports and from 1
    // to 2 does not.
    if (running_.fetch_add(1) == 0) {
        reportChange();
    }
}

void NetworkActivity::exchangeEnded() {
    if (running_.fetch_sub(1) == 1) {
        reportChange();
    }
}

void NetworkActivity::reportChange() {
    {
        // Nothing is posted to the main loop while no one listens.
        std::lock_guard lock(observerMutex_);
        if (!observer_) {
            return;
        }
    }
    os::dispatch_main([this] {
        Observer observer;
        {
            std::lock_guard lock(observerMutex_);
            // Looked up anew, as the observer may have been replaced or removed since the post.
            // The copy is called unlocked, so it may call setObserver() itself, and isActive() is
            // read now rather than when the change happened.
            observer = observer_;
        }
        if (observer) {
            observer(isActive());
        }
    });
}

}  // namespace net
