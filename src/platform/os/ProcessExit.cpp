/*
 * Sends a quit request to a replaceable handler kept behind a mutex, or to std::exit when none is
 * set.
 */
#include "platform/os/ProcessExit.h"

#include <cstdlib>
#include <mutex>

namespace os {
namespace {

struct ExitHandlerHolder {
    std::mutex mutex;  // guards handler
    ExitHandler handler;
};

ExitHandlerHolder& exitHandlers() {
    static ExitHandlerHolder holder;
    return holder;
}

}  // namespace

void exitProcess(int code) {
    ExitHandler handler;
    {
        auto& holder = exitHandlers();
        std::lock_guard lock(holder.mutex);
        // Copied so that it runs unlocked: a handler that calls setExitHandler would otherwise
        // block on this same mutex.
        handler = holder.handler;
    }
    if (handler) {
        handler(code);
        return;
    }
    std::exit(code);
}

void setExitHandler(ExitHandler handler) {
    auto& holder = exitHandlers();
    std::lock_guard lock(holder.mutex);
    holder.handler = std::move(handler);
}

void restoreExitHandler() {
    setExitHandler(nullptr);
}

}  // namespace os
