#pragma once

#include "platform/os/DispatchQueue.h"
#include "platform/os/RunLoop.h"

namespace net {

// Where a request's completion runs.
class CompletionTarget {
  public:
    // At the main run loop's next turn: the default, for everything that touches feature state.
    static CompletionTarget mainLoop() { return CompletionTarget(Kind::MainLoop, nullptr); }
    // On a serial queue. The queue must outlive the request, or the request must be cancelled first.
    static CompletionTarget queue(os::DispatchQueue& queue) { return CompletionTarget(Kind::Queue, &queue); }
    // Directly on the thread that finishes the exchange (the client's worker thread with the production
    // transport), for work that must not wait for a loop turn. Keep it short and never block there.
    static CompletionTarget workerThread() { return CompletionTarget(Kind::WorkerThread, nullptr); }

    void dispatch(os::Task task) const;

  private:
    enum class Kind { MainLoop, Queue, WorkerThread };
    CompletionTarget(Kind kind, os::DispatchQueue* queue) : kind_(kind), queue_(queue) {}

    Kind kind_;
    os::DispatchQueue* queue_;
};

}  // namespace net
