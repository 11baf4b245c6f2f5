#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/os/Clock.h"
#include "platform/os/RunLoop.h"

namespace lumesca::test {

// Puts the process on a manual clock with an empty main loop for one test, and restores the system clock
// afterwards. Time moves only through advance().
class ManualClockFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs every main-loop task due within the next `seconds`, in deadline order.
    void advance(os::Seconds seconds) { os::RunLoop::main().advance(seconds); }
    // Runs what is due now on the main loop.
    std::size_t runPending() { return os::RunLoop::main().runPending(); }
    os::Seconds now() const { return clock_->now(); }
    os::ManualClock& clock() { return *clock_; }

  private:
    std::shared_ptr<os::ManualClock> clock_;
};

}  // namespace lumesca::test
