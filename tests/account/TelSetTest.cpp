/*
 * Drives a phone-setting page, made by class name and pushed on a navigation controller, through
 * typing a number, tapping its two buttons and giving up the keyboard. Each check reads the page
 * or the navigation stack after the step.
 */
#include <memory>

#include <gtest/gtest.h>

#include "account/TelSetViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "support/SandboxFixture.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

class TelSetTest : public test::UiFixture {
  protected:
    test::ScopedSandbox sandbox;
};

TEST_F(TelSetTest, ItsButtonsDoNothingAndABackgroundTapClosesTheKeyboard) {
    auto home = ui::make<ui::ViewController>();
    auto navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver(navigation);
    auto screen = ui::ClassRegistry::shared().create<TelSetViewController>("TelSetViewController");
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    EXPECT_EQ(screen->title(), "手机设置");

    // Typing through the driver also gives the field the focus, which the last check needs:
    // resign() can only be seen to work on a field that was first responder.
    ASSERT_TRUE(driver.type(screen->phoneInput(), "13800000001"));
    EXPECT_TRUE(screen->phoneInput()->isFirstResponder());
    // Both buttons have to be found and tapped, hence ASSERT; the page on top and the typed number
    // must then be unchanged.
    ASSERT_TRUE(driver.tapText("获取验证码"));
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->phoneInput()->text(), "13800000001");

    screen->resign();
    EXPECT_FALSE(screen->phoneInput()->isFirstResponder());
}

}  // namespace
}  // namespace lumesca
