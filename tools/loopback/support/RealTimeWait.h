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

}  // namespace lumesca::test
