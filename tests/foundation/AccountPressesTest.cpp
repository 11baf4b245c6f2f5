#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/AccountPresses.h"
#include "foundation/AccountScope.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

class AccountPressesTest : public test::SandboxFixture {};

// Two pages asking for the same action on the same item share one press: the second is refused while the
// first is out, whichever page holds it; another item or another action is a press of its own.
TEST_F(AccountPressesTest, OnePressPerActionAndItemWhicheverPageAsks) {
    struct Case {
        std::string name;
        std::string action;
        std::string item;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"the same item from a page opened anew", "add", "course-7", false},
        {"another item", "add", "course-8", true},
        {"another action on the item", "order", "course-7", true},
    };
    for (const auto& [name, action, item, taken] : cases) {
        SCOPED_TRACE(name);
        auto first = AccountPresses::shared().press("add", "course-7");
        ASSERT_TRUE(first);
        const auto second = AccountPresses::shared().press(action, item);
        EXPECT_EQ(second.has_value(), taken);
        if (second) {
            second->end();
        }
        EXPECT_TRUE(AccountPresses::shared().isOut("add", "course-7"));
        first->end();
        EXPECT_FALSE(AccountPresses::shared().isOut("add", "course-7"));
        EXPECT_TRUE(AccountPresses::shared().press("add", "course-7")) << "the item takes presses again";
    }
}

TEST_F(AccountPressesTest, APressDroppedWithItsRequestFreesTheItem) {
    int freed = 0;
    {
        const auto press = AccountPresses::shared().press("order", "app-3", [&freed] { ++freed; });
        ASSERT_TRUE(press);
        EXPECT_FALSE(AccountPresses::shared().press("order", "app-3"));
    }
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(AccountPresses::shared().press("order", "app-3"));
}

// The next person is never kept waiting for the last one's order, and that order's late end frees nothing
// of theirs.
TEST_F(AccountPressesTest, TheEndOfTheAccountForgetsEveryPress) {
    const auto leaving = AccountPresses::shared().press("order", "app-4");
    ASSERT_TRUE(leaving);
    AccountScope::end();
    EXPECT_FALSE(AccountPresses::shared().isOut("order", "app-4"));
    const auto next = AccountPresses::shared().press("order", "app-4");
    ASSERT_TRUE(next);
    leaving->end();
    EXPECT_TRUE(AccountPresses::shared().isOut("order", "app-4"));
    EXPECT_FALSE(AccountPresses::shared().press("order", "app-4"));
    next->end();
}

}  // namespace
}  // namespace lumesca
