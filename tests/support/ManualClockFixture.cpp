/*
 * Discards whatever is queued on the main loop before and after each test, so no task crosses from
 * one test into the next.
 */
#include "support/ManualClockFixture.h"

namespace lumesca::test {

void ManualClockFixture::SetUp() {
    os::RunLoop::main().discardAll();
    clock_ = os::useManualClock();
}

void ManualClockFixture::TearDown() {
    os::RunLoop::main().discardAll();
    os::restoreSystemClock();
}

}  // namespace lumesca::test
