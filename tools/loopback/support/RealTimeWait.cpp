#include "support/RealTimeWait.h"

#include "platform/os/RunLoop.h"

namespace lumesca::test {

bool runMainLoopUntil(const std::function<bool()>& done) {
    return os::RunLoop::main().runUntil(done, kRealTimeCeilingSeconds);
}

}  // namespace lumesca::test
