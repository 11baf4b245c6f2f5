/*
 * Hands a completion to the place its target names; for WorkerThread the task has already run when
 * dispatch() returns.
 */
#include "platform/net/CompletionTarget.h"

namespace net {

void CompletionTarget::dispatch(os::Task task) const {
    switch (kind_) {
        case Kind::MainLoop:
            os::dispatch_main(std::move(task));
            return;
        case Kind::Queue:
            queue_->async(std::move(task));
            return;
        case Kind::WorkerThread:
            task();
            return;
    }
}

}  // namespace net
