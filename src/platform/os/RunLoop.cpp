#include "platform/os/RunLoop.h"

#include <algorithm>
#include <limits>

namespace os {
namespace {

constexpr Seconds kNever = std::numeric_limits<Seconds>::infinity();

}  // namespace

RunLoop::RunLoop() : signal_(std::make_shared<WaitSignal>()), owner_(std::this_thread::get_id()) {
    // Every loop reads the process clock while it runs, a worker queue's loop even while statics are destroyed
    // at exit: the clock is made first so that it is destroyed after every loop.
    currentClock();
}

RunLoop::~RunLoop() {
    // Destroying a waiting task can release an object that joins a worker thread, and that worker may post
    // here while it finishes: close first, so such posts are refused instead of landing in a dying map.
    std::map<Key, Task> dropped;
    {
        std::lock_guard lock(signal_->mutex);
        closed_ = true;
        dropped.swap(tasks_);
        deadlines_.clear();
    }
}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

TaskId RunLoop::post(Task task) {
    return postAt(-kNever, std::move(task));
}

TaskId RunLoop::postAfter(Seconds delay, Task task) {
    return postAt(now() + std::max(0.0, delay), std::move(task));
}

TaskId RunLoop::postAt(Seconds deadline, Task task) {
    TaskId id = 0;
    {
        std::lock_guard lock(signal_->mutex);
        if (closed_) {
            return 0;  // `task` dies after the lock is released, like any dropped task
        }
        id = nextId_++;
        // Tasks posted "now" sort by posting order among themselves and before anything with a deadline
        // that has passed, which keeps "next turn" tasks in the order they were posted.
        tasks_.emplace(Key{deadline, id}, std::move(task));
        deadlines_.emplace(id, deadline);
    }
    signal_->condition.notify_all();
    return id;
}

bool RunLoop::cancel(TaskId id) {
    Task dropped;  // destroyed after the lock is released: its captures may cancel or post again
    {
        std::lock_guard lock(signal_->mutex);
        const auto found = deadlines_.find(id);
        if (found == deadlines_.end()) {
            return false;
        }
        auto node = tasks_.extract(Key{found->second, id});
        dropped = std::move(node.mapped());
        deadlines_.erase(found);
    }
    return true;
}

std::optional<Task> RunLoop::takeDue(Seconds moment) {
    if (tasks_.empty() || tasks_.begin()->first.deadline > moment) {
        return std::nullopt;
    }
    auto node = tasks_.extract(tasks_.begin());
    deadlines_.erase(node.key().id);
    return std::move(node.mapped());
}

void RunLoop::run() {
    runLoop(nullptr, std::nullopt);
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeout) {
    const auto cap =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(realTimeout));
    runLoop(done, cap);
    return done();
}

void RunLoop::runLoop(const std::function<bool()>& done, RealDeadline cap) {
    std::unique_lock lock(signal_->mutex);
    owner_ = std::this_thread::get_id();
    ++runDepth_;
    while (true) {
        if (stopRequests_ > 0) {
            --stopRequests_;
            break;
        }
        if (done) {
            lock.unlock();
            const bool finished = done();
            lock.lock();
            if (finished) {
                break;
            }
        }
        if (cap && std::chrono::steady_clock::now() >= *cap) {
            break;
        }
        const auto clock = currentClock();
        if (auto task = takeDue(clock->now())) {
            lock.unlock();
            (*task)();
            task.reset();  // captured state is released outside the lock, in the loop's thread
            lock.lock();
            continue;
        }
        const Seconds deadline = tasks_.empty() ? kNever : tasks_.begin()->first.deadline;
        auto wake = cap;
        if (done) {
            // `done` may turn true through work on other threads that posts nothing here: look again soon.
            const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
            wake = cap ? std::min(*cap, soon) : soon;
        }
        clock->waitUntil(lock, signal_, deadline, wake);
    }
    --runDepth_;
}

void RunLoop::stop() {
    {
        std::lock_guard lock(signal_->mutex);
        if (runDepth_ <= stopRequests_) {
            return;  // nothing (more) to stop
        }
        ++stopRequests_;
    }
    signal_->condition.notify_all();
}

bool RunLoop::isRunning() const {
    std::lock_guard lock(signal_->mutex);
    return runDepth_ > 0;
}

std::size_t RunLoop::runPending() {
    std::size_t count = 0;
    std::unique_lock lock(signal_->mutex);
    owner_ = std::this_thread::get_id();
    const auto clock = currentClock();
    while (auto task = takeDue(clock->now())) {
        lock.unlock();
        (*task)();
        task.reset();
        ++count;
        lock.lock();
    }
    return count;
}

void RunLoop::advance(Seconds seconds) {
    const auto manual = std::dynamic_pointer_cast<ManualClock>(currentClock());
    if (!manual) {
        runPending();
        return;
    }
    const Seconds target = manual->now() + std::max(0.0, seconds);
    while (true) {
        runPending();
        const auto next = nextDeadline();
        if (!next || *next > target) {
            break;
        }
        manual->set(std::max(*next, manual->now()));
    }
    manual->set(target);
    runPending();
}

void RunLoop::discardAll() {
    std::map<Key, Task> dropped;
    {
        std::lock_guard lock(signal_->mutex);
        dropped.swap(tasks_);
        deadlines_.clear();
        stopRequests_ = 0;
    }
    // Destroying the tasks may release objects whose destructors post again: do it outside the lock.
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard lock(signal_->mutex);
    return tasks_.size();
}

std::optional<Seconds> RunLoop::nextDeadline() const {
    std::lock_guard lock(signal_->mutex);
    if (tasks_.empty()) {
        return std::nullopt;
    }
    return tasks_.begin()->first.deadline;
}

bool RunLoop::isCurrent() const {
    std::lock_guard lock(signal_->mutex);
    return owner_ == std::this_thread::get_id();
}

void dispatch_main(Task task) {
    RunLoop::main().post(std::move(task));
}

TaskId dispatch_after(Seconds seconds, Task task) {
    return RunLoop::main().postAfter(seconds, std::move(task));
}

bool isMainThread() {
    return RunLoop::main().isCurrent();
}

}  // namespace os
