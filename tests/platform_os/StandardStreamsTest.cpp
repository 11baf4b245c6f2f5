/*
 * Checks that the process-wide stream object can be replaced and put back, and that a handler set
 * on it sees an uncaught exception before the process ends. The second test runs its body in a
 * child process, because that body ends in termination.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "platform/os/StandardStreams.h"

namespace os {
namespace {

class StandInStreams final : public StandardStreams {
  public:
    bool isOutputTerminal() const override { return true; }
};

TEST(StandardStreamsTest, AStandInReplacesTheProcessStreamsUntilRemoved) {
    const auto processStreams = StandardStreams::current();
    const auto standIn = std::make_shared<StandInStreams>();
    StandardStreams::setCurrent(standIn);
    EXPECT_EQ(StandardStreams::current(), standIn);
    StandardStreams::setCurrent(nullptr);
    EXPECT_EQ(StandardStreams::current(), processStreams);
}

[[noreturn]] void escapeWith(const std::runtime_error& error) noexcept(false) {
    throw error;
}

// Throwing out of a noexcept function ends the process through std::terminate, as an uncaught exception
// does, without tripping the test framework's own catch.
void raiseUncaught() noexcept {
    escapeWith(std::runtime_error("the disk is full"));
}

TEST(StandardStreamsDeathTest, AnUncaughtExceptionReachesTheHandlerBeforeTheProcessEnds) {
    // This style starts the test program afresh for the child instead of only forking, which
    // matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            StandardStreams::current()->setUncaughtExceptionHandler([](const UncaughtException& exception) {
                // Written to stderr because EXPECT_DEATH matches its pattern against the child's
                // stderr; the pattern asks for at least one stack frame.
                std::fprintf(stderr, "recorded %s: %s with %zu frames\n", exception.name.c_str(),
                             exception.reason.c_str(), exception.callStackSymbols.size());
            });
            raiseUncaught();
        },
        "recorded std::runtime_error: the disk is full with [1-9][0-9]* frames");
}

}  // namespace
}  // namespace os
