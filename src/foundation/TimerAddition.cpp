/*
 * Moves the fire date of a valid timer: to the distant future to hold it, or to the present, with
 * an optional delay, to let it run again.
 */
#include "foundation/TimerAddition.h"

#include "platform/os/Timer.h"

namespace lumesca::TimerAddition {

void pause(os::Timer& timer) {
    if (timer.isValid()) {
        timer.setFireDate(os::Timer::kDistantFuture);
    }
}

void resume(os::Timer& timer) {
    if (timer.isValid()) {
        timer.setFireDate(os::now());
    }
}

void resumeWithTimeInterval(os::Timer& timer, os::Seconds seconds) {
    if (timer.isValid()) {
        timer.setFireDate(os::now() + seconds);
    }
}

}  // namespace lumesca::TimerAddition
