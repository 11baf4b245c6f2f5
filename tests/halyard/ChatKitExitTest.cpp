#include <gtest/gtest.h>

#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

// The chat kit's queues are process-wide: they run until the static destructors join them, after main has
// returned, and a queue's work must still find what it uses then.
TEST(ChatKitExitTest, WorkLeftOnTheStoresQueueAtExitFindsTheChatManagerStillThere) {
    const ScratchDirectory home("chat-queue-exit");
    const auto program = ChildProcess::start(LUMESCA_CHAT_QUEUE_EXIT, {}, {{"LUMESCA_HOME", home.path().string()}});
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->readToEnd(kRealTimeCeilingSeconds));
    EXPECT_EQ(program->wait(kRealTimeCeilingSeconds), 0) << childExitReport(*program);
}

}  // namespace
}  // namespace lumesca::test
