#pragma once

#include "platform/os/Clock.h"

namespace os {
class Timer;
}

// Pausing and resuming a repeating timer by moving its next firing. A timer that is no longer valid is
// left alone.
namespace lumesca::TimerAddition {

// The next firing moves to the distant future.
void pause(os::Timer& timer);
// The next firing moves to now.
void resume(os::Timer& timer);
// The next firing moves to now plus `seconds`.
void resumeWithTimeInterval(os::Timer& timer, os::Seconds seconds);

}  // namespace lumesca::TimerAddition
