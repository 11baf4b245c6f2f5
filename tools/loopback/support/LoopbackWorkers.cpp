#include "support/LoopbackWorkers.h"

namespace lumesca::test {

void LoopbackWorkers::enqueue(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // A waiting worker already woken for an earlier job is still counted as waiting until it takes that
        // job: compare with the queue, not with one job.
        if (jobs_.size() > waiting_ && workers_.size() < most_) {
            workers_.emplace_back([this] { work(); });
            return;
        }
    }
    wake_.notify_one();
}

void LoopbackWorkers::shutdown() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void LoopbackWorkers::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            wake_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
            --waiting_;
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace lumesca::test
