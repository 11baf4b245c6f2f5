#include "platform/os/DispatchQueue.h"

#include <future>

namespace os {

DispatchQueue::DispatchQueue(std::string label) : label_(std::move(label)) {
    RunLoop::main();  // results come back through the main loop: it must outlive this queue at exit
    std::promise<void> started;
    auto ready = started.get_future();
    worker_ = std::jthread([this, &started] {
        loop_.runPending();  // claims the loop for this thread before anyone asks isCurrent()
        started.set_value();
        loop_.run();
    });
    ready.wait();
}

DispatchQueue::~DispatchQueue() {
    loop_.post([this] { loop_.stop(); });
    worker_.join();
    loop_.discardAll();
}

TaskId DispatchQueue::async(Task task) {
    return loop_.post(std::move(task));
}

TaskId DispatchQueue::asyncAfter(Seconds delay, Task task) {
    return loop_.postAfter(delay, std::move(task));
}

void DispatchQueue::sync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    loop_.post([&task, &done] {
        task();
        done.set_value();
    });
    finished.wait();
}

}  // namespace os
