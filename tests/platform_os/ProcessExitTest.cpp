/*
 * Checks that exitProcess goes to an installed handler, and ends the process with the given code
 * when there is none.
 */
#include "platform/os/ProcessExit.h"

#include <gtest/gtest.h>

#include <vector>

namespace os {
namespace {

class ProcessExitTest : public ::testing::Test {
  protected:
    // The handler captures a local of its test, so it must not outlive that test.
    void TearDown() override { restoreExitHandler(); }
};

TEST_F(ProcessExitTest, ATestHandlerSeesTheExitInsteadOfTheProcessEnding) {
    std::vector<int> codes;
    setExitHandler([&codes](int code) { codes.push_back(code); });
    exitProcess(0);
    exitProcess(3);
    EXPECT_EQ(codes, (std::vector<int>{0, 3}));
}

TEST_F(ProcessExitTest, WithoutAHandlerTheProcessExitsWithTheCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitProcess(3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace os
