#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>

namespace net {

// The exchanges running at this moment in every HttpClient of the process: what the status bar's network
// activity indicator follows once the app turns it on. An exchange counts from the moment it goes to the
// transport until the transport reports its end, whether it succeeded, failed or was cancelled.
//
// Safe from any thread. The observer hears on the main loop, at its next turn after the process started or
// stopped having exchanges running, with whether any runs then (so quick changes in between arrive as one).
class NetworkActivity {
  public:
    using Observer = std::function<void(bool active)>;

    static NetworkActivity& shared();

    bool isActive() const { return running_.load() > 0; }
    std::size_t runningCount() const { return running_.load(); }

    // Replaces the observer; an empty one stops the reports.
    void setObserver(Observer observer);

    // The HTTP client's bookkeeping: one call of each per exchange it hands to its transport.
    void exchangeStarted();
    void exchangeEnded();

  private:
    NetworkActivity() = default;
    void reportChange();

    std::atomic<std::size_t> running_ = 0;
    mutable std::mutex observerMutex_;  // guards observer_
    Observer observer_;
};

}  // namespace net
