#pragma once

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "support/RealTimeWait.h"

namespace lumesca::test {

// Holds server handlers until the test opens it, counting how many wait at once. The wait is capped so a
// failing test still ends; the destructor opens the gate and waits for every handler to leave.
class HandlerGate {
  public:
    HandlerGate() = default;
    HandlerGate(const HandlerGate&) = delete;
    HandlerGate& operator=(const HandlerGate&) = delete;
    ~HandlerGate() {
        open();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return inside_ == 0; });
    }

    // Called from a handler.
    void pass() {
        std::unique_lock lock(mutex_);
        ++inside_;
        peak_ = std::max(peak_, inside_);
        changed_.notify_all();
        changed_.wait_for(lock, kRealTimeCeiling, [&] { return open_; });
        --inside_;
        changed_.notify_all();
    }

    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

    int inside() const {
        std::lock_guard lock(mutex_);
        return inside_;
    }

    int peak() const {
        std::lock_guard lock(mutex_);
        return peak_;
    }

  private:
    mutable std::mutex mutex_;  // guards the three fields below
    std::condition_variable changed_;
    int inside_ = 0;
    int peak_ = 0;
    bool open_ = false;
};

}  // namespace lumesca::test
