/*
 * Shows an alert whose delegate blocks its caller in the main run loop until a button is chosen,
 * then reports that button's index.
 */
#include <gtest/gtest.h>

#include "foundation/ModalAlertDelegate.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

using ModalAlertDelegateTest = test::UiFixture;

TEST_F(ModalAlertDelegateTest, TheCallerWaitsUntilAButtonIsChosen) {
    test::UiDriver driver;
    auto alert = ui::make<ui::AlertView>("温馨提示", "确定吗？", "是", std::vector<std::string>{"否"});
    const auto delegate = ModalAlertDelegate::initWithRunLoop(os::RunLoop::main());
    alert->setDelegate(delegate);
    ASSERT_TRUE(alert->show());
    // Index 0 also belongs to the first button, so only hasChosen tells an answer from none yet.
    EXPECT_EQ(delegate->index(), 0);
    EXPECT_FALSE(delegate->hasChosen());

    // The person answers while the caller waits in the loop.
    os::dispatch_main([&driver] { EXPECT_TRUE(driver.answerAlert("否")); });
    // This call blocks, so the answer had to be queued before it.
    delegate->waitForChoice();

    EXPECT_TRUE(delegate->hasChosen());
    EXPECT_EQ(delegate->index(), 1);
    EXPECT_FALSE(alert->isVisible());
}

}  // namespace
}  // namespace lumesca
