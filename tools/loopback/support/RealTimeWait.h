#pragma once

#include <chrono>
#include <functional>

namespace lumesca::test {

// The longest a test waits, in real time, for work done on other threads or in other processes (loopback
// servers, worker queues, child programs). Every wait ends as soon as its condition holds, so a passing test
// never spends it; it is reached only by a test that fails anyway. It is set far above what two busy cores
// running the sanitizers need, because a test that fails on a slow machine is a fault of the test.
inline constexpr std::chrono::seconds kRealTimeCeiling{60};
inline constexpr double kRealTimeCeilingSeconds = std::chrono::duration<double>(kRealTimeCeiling).count();

// Runs the main loop until `done` answers true or the ceiling passes. Returns `done`'s last answer.
bool runMainLoopUntil(const std::function<bool()>& done);

// Moves the main loop's manual clock on `step` seconds at a time, running what falls due, until `done`
// answers true or the ceiling passes: for work on other threads that follows the clock (players, recorders),
// which gets a moment of real time after each step to catch up. Returns `done`'s last answer.
bool advanceMainLoopUntil(const std::function<bool()>& done, double step);

}  // namespace lumesca::test
