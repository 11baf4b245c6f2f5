#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumesca::test {

// The loopback servers' connection workers, started when a connection finds none free rather than all at
// once: a test starts nine servers and most of them serve a request or two, and every thread started under
// the sanitizers costs its stacks' mappings. Up to `most` connections are still served at once, so requests
// held inside a handler never starve the others.
class LoopbackWorkers final : public httplib::TaskQueue {
  public:
    explicit LoopbackWorkers(std::size_t most) : most_(most) {}
    LoopbackWorkers(const LoopbackWorkers&) = delete;
    LoopbackWorkers& operator=(const LoopbackWorkers&) = delete;
    ~LoopbackWorkers() override { shutdown(); }

    void enqueue(std::function<void()> job) override;
    // Lets the workers finish every queued connection, then joins them.
    void shutdown() override;

  private:
    void work();

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    std::size_t waiting_ = 0;  // workers blocked for a job
    bool stopping_ = false;
};

}  // namespace lumesca::test
