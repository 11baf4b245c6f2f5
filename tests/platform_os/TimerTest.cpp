#include "platform/os/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/os/DispatchQueue.h"

#include "support/ManualClockFixture.h"
#include "support/RealTimeWait.h"

namespace os {
namespace {

using lumesca::test::ManualClockFixture;
using lumesca::test::runMainLoopUntil;

class TimerTest : public ManualClockFixture {};

TEST_F(TimerTest, RepeatingTimerKeepsItsCadenceUntilInvalidated) {
    const Seconds start = now();
    std::vector<Seconds> firings;
    auto timer = Timer::scheduled(1200.0, true, [&](Timer&) { firings.push_back(os::now() - start); });
    advance(3600.0);
    EXPECT_EQ(firings, (std::vector<Seconds>{1200.0, 2400.0, 3600.0}));
    timer->invalidate();
    advance(3600.0);
    EXPECT_EQ(firings.size(), 3u);
}

TEST_F(TimerTest, RepeatingTimerInvalidatedFromItsOwnCallbackStops) {
    int count = 0;
    std::weak_ptr<Timer> weak = Timer::scheduled(1.0, true, [&](Timer& timer) {
        if (++count == 3) {
            timer.invalidate();
        }
    });
    advance(10.0);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(weak.expired()) << "the loop releases an invalidated timer";
}

TEST_F(TimerTest, OneShotTimerFiresOnceAndIsThenInvalid) {
    int count = 0;
    auto timer = Timer::scheduled(5.0, false, [&](Timer&) { ++count; });
    advance(4.9);
    EXPECT_EQ(count, 0);
    advance(100.0);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, FireDateCanBeMovedPausedAndResumed) {
    const Seconds start = now();
    std::vector<Seconds> firings;
    auto timer = Timer::scheduled(10.0, true, [&](Timer&) { firings.push_back(os::now() - start); });

    timer->setFireDate(Timer::kDistantFuture);  // pause
    advance(100.0);
    EXPECT_TRUE(firings.empty());

    timer->setFireDate(now());  // resume now
    advance(0.0);
    timer->setFireDate(now() + 3.0);  // resume in 3 s
    advance(15.0);
    EXPECT_EQ(firings, (std::vector<Seconds>{100.0, 103.0, 113.0}));
}

TEST_F(TimerTest, SettingTheFireDateOfAnInvalidTimerChangesNothing) {
    int count = 0;
    auto timer = Timer::scheduled(1.0, true, [&](Timer&) { ++count; });
    timer->invalidate();
    timer->setFireDate(now());
    advance(5.0);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(timer->isValid());
}

// A timer on a worker queue whose fire date is moved to now from another thread may fire on the worker
// before the mover has finished; it must still fire, every time. A queue that has just started is the
// quickest to pick the task up, so each round uses a new one.
TEST_F(TimerTest, TimersMovedToNowFromAnotherThreadAlwaysFire) {
    constexpr int kRounds = 100;
    int fired = 0;
    for (int round = 0; round < kRounds; ++round) {
        DispatchQueue queue("timer-test");
        std::atomic<bool> done = false;
        auto timer = Timer::scheduled(
            1.0, false, [&done](Timer&) { done = true; }, queue.loop());
        timer->setFireDate(now());
        if (runMainLoopUntil([&] { return done.load(); })) {
            ++fired;
        }
    }
    EXPECT_EQ(fired, kRounds);
}

}  // namespace
}  // namespace os
