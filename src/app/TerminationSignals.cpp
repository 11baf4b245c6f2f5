/*
 * Has one thread collect SIGINT or SIGTERM with sigwait and post its number to the main loop. Both
 * signals must be blocked before that thread starts, as it inherits the mask and sigwait needs
 * them blocked.
 */
#include "TerminationSignals.h"

#include <pthread.h>
#include <signal.h>

#include "platform/os/RunLoop.h"

namespace lumesca::app {
namespace {

sigset_t terminationSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

bool TerminationSignals::blockInThisThread() {
    const sigset_t set = terminationSignalSet();
    return ::pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

const char* TerminationSignals::name(int signal) {
    return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

// The thread is the last member, so the callback and both flags exist before it reads them.
TerminationSignals::TerminationSignals(std::function<void(int)> onSignal)
    : onSignal_(std::move(onSignal)), waiter_([this] { wait(); }) {}

TerminationSignals::~TerminationSignals() {
    // Set before the wake-up signal is sent, so that the waiter does not report that signal to the
    // callback.
    stopping_ = true;
    if (!received_) {
        // Wakes the waiter with a signal of its own set; it sees that it is stopping and leaves.
        ::pthread_kill(waiter_.native_handle(), SIGTERM);
    }
    waiter_.join();
}

void TerminationSignals::wait() {
    const sigset_t set = terminationSignalSet();
    int signal = 0;
    while (::sigwait(&set, &signal) != 0) {
    }
    received_ = true;
    if (!stopping_) {
        os::dispatch_main([onSignal = onSignal_, signal] { onSignal(signal); });
    }
}

}  // namespace lumesca::app
