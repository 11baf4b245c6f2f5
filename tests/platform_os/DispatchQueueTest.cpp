#include "platform/os/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/os/Timer.h"
#include "support/ManualClockFixture.h"
#include "support/RealTimeWait.h"

namespace os {
namespace {

using lumesca::test::ManualClockFixture;
using lumesca::test::runMainLoopUntil;

class DispatchQueueTest : public ManualClockFixture {};

TEST_F(DispatchQueueTest, TasksRunInOrderOffTheMainThreadAndReportBackOnIt) {
    DispatchQueue queue("test.serial");
    std::vector<int> order;  // touched only on the queue
    std::atomic<bool> offMain = true;
    for (int i = 0; i < 50; ++i) {
        queue.async([&, i] {
            order.push_back(i);
            offMain = offMain && !isMainThread();
        });
    }
    bool reported = false;
    queue.async([&] { dispatch_main([&] { reported = isMainThread(); }); });
    EXPECT_TRUE(runMainLoopUntil([&] { return reported; }));
    queue.sync([] {});
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(order[i], i);
    }
    EXPECT_TRUE(offMain);
}

TEST_F(DispatchQueueTest, QueueTimersFollowTheManualClock) {
    DispatchQueue queue("test.timers");
    std::atomic<int> ticks = 0;
    std::shared_ptr<Timer> timer;
    queue.sync([&] {
        timer = Timer::scheduled(
            0.5, true, [&](Timer&) { ++ticks; }, queue.loop());
    });

    for (int step = 0; step < 4; ++step) {
        clock().advance(0.5);
        const int expected = step + 1;
        EXPECT_TRUE(runMainLoopUntil([&] { return ticks.load() >= expected; }));
    }
    queue.sync([&] { timer->invalidate(); });
    EXPECT_EQ(ticks.load(), 4);
}

TEST_F(DispatchQueueTest, EveryStepOfTheClockWakesAQueueThatIsAboutToSleep) {
    // A queue reads the time, finds nothing due and goes to sleep; a step of the clock in between must not
    // be lost, or its timer fires a step late. Many short steps make that window likely to be hit.
    DispatchQueue queue("test.steps");
    std::atomic<int> ticks = 0;
    std::shared_ptr<Timer> timer;
    queue.sync([&] { timer = Timer::scheduled(1.0, true, [&](Timer&) { ++ticks; }, queue.loop()); });

    for (int step = 1; step <= 300; ++step) {
        clock().advance(1.0);
        ASSERT_TRUE(runMainLoopUntil([&] { return ticks.load() >= step; })) << "step " << step;
    }
    queue.sync([&] { timer->invalidate(); });
}

TEST_F(DispatchQueueTest, SyncFromTheQueueItselfRunsInPlace) {
    DispatchQueue queue("test.reentrant");
    bool inner = false;
    queue.sync([&] { queue.sync([&] { inner = true; }); });
    EXPECT_TRUE(inner);
}

}  // namespace
}  // namespace os
