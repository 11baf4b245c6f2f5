#pragma once

// One include for the threading primitives: the main loop, serial queues, timers and the clock.
#include "platform/os/Clock.h"
#include "platform/os/DispatchQueue.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
