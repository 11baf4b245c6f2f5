/*
 * Waits for a condition under a shared ceiling, on the running main loop or by stepping its clock.
 */
#include "support/RealTimeWait.h"

#include <thread>

#include "platform/os/RunLoop.h"

namespace lumesca::test {

bool runMainLoopUntil(const std::function<bool()>& done) {
    return os::RunLoop::main().runUntil(done, kRealTimeCeilingSeconds);
}

bool advanceMainLoopUntil(const std::function<bool()>& done, double step) {
    const auto ceiling = std::chrono::steady_clock::now() + kRealTimeCeiling;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= ceiling) {
            // Asks once more, as another thread may have finished the work since the loop's last
            // check.
            return done();
        }
        os::RunLoop::main().advance(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace lumesca::test
