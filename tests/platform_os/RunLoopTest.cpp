/*
 * Checks the task loop, mostly on a manual clock: advance moves the time and runs the tasks that
 * fall due, so delays are tested without waiting. Tasks reach the main loop through dispatch_main
 * and dispatch_after; the last two tests build a loop of their own. A test that calls run must
 * first post a task that leads to stop, or it would block for good.
 */
#include "platform/os/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/ManualClockFixture.h"
#include "support/RealTimeWait.h"

namespace os {
namespace {

using lumesca::test::kRealTimeCeilingSeconds;
using lumesca::test::ManualClockFixture;

class RunLoopTest : public ManualClockFixture {};

TEST_F(RunLoopTest, TasksRunInDeadlineOrderThenPostingOrder) {
    std::vector<std::string> order;
    dispatch_after(3.0, [&] { order.push_back("at 3"); });
    dispatch_after(1.0, [&] { order.push_back("at 1 first"); });
    dispatch_after(1.0, [&] { order.push_back("at 1 second"); });
    dispatch_main([&] { order.push_back("now"); });

    // Half a second reaches only the task without a delay, although it was posted last.
    advance(0.5);
    EXPECT_EQ(order, std::vector<std::string>{"now"});
    advance(10.0);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "at 1 first", "at 1 second", "at 3"}));
}

TEST_F(RunLoopTest, AdvanceSetsTheClockToEachDeadlineWhileItsTaskRuns) {
    const Seconds start = now();
    std::vector<Seconds> seen;
    dispatch_after(2.0, [&] {
        seen.push_back(os::now() - start);
        // Posted while the clock stands at 2, this task is due at 2 + 5 = 7 and still runs within
        // the same advance of 60.
        dispatch_after(5.0, [&] { seen.push_back(os::now() - start); });
    });
    advance(60.0);
    EXPECT_EQ(seen, (std::vector<Seconds>{2.0, 7.0}));
    EXPECT_DOUBLE_EQ(now() - start, 60.0);
}

TEST_F(RunLoopTest, CancelledTaskNeverRuns) {
    bool ran = false;
    const TaskId id = dispatch_after(1.0, [&] { ran = true; });
    EXPECT_TRUE(RunLoop::main().cancel(id));
    // The first cancel took the task out, so a second one with the same id finds nothing and
    // reports false.
    EXPECT_FALSE(RunLoop::main().cancel(id));
    advance(5.0);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, WorkPostedFromAnotherThreadRunsOnTheLoopThread) {
    std::thread::id ranOn;
    std::jthread worker([&] { dispatch_main([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first makes sure the task is already posted. A default-made thread id stands for no
    // thread, so ranOn also serves as the flag that the task has run.
    worker.join();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return ranOn != std::thread::id{}; }, kRealTimeCeilingSeconds));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, NestedRunReturnsWhenStoppedAndOuterRunGoesOn) {
    std::vector<std::string> order;
    dispatch_main([&] {
        order.push_back("prompt shown");
        dispatch_main([&] {
            order.push_back("answered");
            RunLoop::main().stop();
        });
        RunLoop::main().run();  // blocks like a modal prompt until answered
        order.push_back("prompt returned");
        // The stop in the inner task ended just the nested run; the outer run needs this one of
        // its own to return.
        RunLoop::main().stop();
    });
    RunLoop::main().run();
    EXPECT_EQ(order, (std::vector<std::string>{"prompt shown", "answered", "prompt returned"}));
    EXPECT_FALSE(RunLoop::main().isRunning());
}

TEST_F(RunLoopTest, StopWithoutARunIsIgnored) {
    // If this stop were remembered, the run below could return before its task had run.
    RunLoop::main().stop();
    bool ran = false;
    dispatch_main([&] {
        ran = true;
        RunLoop::main().stop();
    });
    RunLoop::main().run();
    EXPECT_TRUE(ran);
}

// A waiting task can own a worker (an HTTP transport, a queue) whose last act, while it is joined, is to
// post its reply to the loop that is being destroyed.
TEST(RunLoopTeardownTest, TaskReleasedAtDestructionMayHaveAWorkerPostToTheDyingLoop) {
    // The destructor starts a thread that posts to the loop, and the jthread joins before the
    // destructor returns. A loop that released its tasks while holding a lock that post needs
    // would deadlock here.
    struct PostsWhileReleased {
        RunLoop* loop;
        TaskId* answer;
        ~PostsWhileReleased() {
            std::jthread worker([this] { *answer = loop->post([] {}); });
        }
    };
    // Starts at 1 so that the 0 expected at the end must have come from a refused post.
    TaskId answer = 1;
    {
        RunLoop loop;
        // The task's capture owns the shared object, which is therefore released when the loop
        // drops the task. The temporary it is copied from is destroyed at the end of this
        // statement and posts once too, while the loop is alive; the later release overwrites that
        // answer.
        loop.post([owned = std::make_shared<PostsWhileReleased>(PostsWhileReleased{&loop, &answer})] {});
        loop.postAfter(60.0, [] {});
    }
    EXPECT_EQ(answer, 0u);
}

TEST(RunLoopSystemClockTest, DelayedTaskRunsAfterRealTime) {
    RunLoop loop;
    bool ran = false;
    loop.postAfter(0.02, [&] { ran = true; });
    EXPECT_TRUE(loop.runUntil([&] { return ran; }, kRealTimeCeilingSeconds));
}

}  // namespace
}  // namespace os
