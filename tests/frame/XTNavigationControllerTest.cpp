/*
 * Checks how the navigation controller treats navigation bars, both as the root and when pushed
 * inside another stack, and that the class registry can build it by name.
 */
#include <gtest/gtest.h>

#include "frame/XTNavigationController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

class XTNavigationControllerTest : public test::UiFixture {};

TEST_F(XTNavigationControllerTest, HidesItsOwnBarBecauseScreensDrawTheirs) {
    auto root = ui::make<ui::ViewController>();
    auto stack = ui::make<XTNavigationController>(root);
    // Making the stack the driver's root puts it on screen, which the visibility check on its
    // first controller relies on.
    test::UiDriver driver(stack);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(stack->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::All);
}

TEST_F(XTNavigationControllerTest, AStackInsideAnotherClearsTheOuterBar) {
    auto outer = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
    test::UiDriver driver(outer);
    auto inner = ui::make<XTNavigationController>(ui::make<ui::ViewController>());
    // The outer stack is a plain navigation controller, so the clear bar colour must come from the
    // inner one being pushed.
    outer->pushViewController(inner, false);
    EXPECT_EQ(outer->navigationBar()->backgroundColor(), ui::Color::clear());
}

TEST_F(XTNavigationControllerTest, CanBeMadeByItsClassName) {
    // The lookup uses the string at run time, so renaming the class without its registered name
    // would break this.
    EXPECT_NE(ui::ClassRegistry::shared().create<XTNavigationController>("XTNavigationController"), nullptr);
}

}  // namespace
}  // namespace lumesca
