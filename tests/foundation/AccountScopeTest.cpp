#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/AccountLeftovers.h"
#include "foundation/AccountScope.h"
#include "platform/os/UserDefaults.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

class AccountLeftoversTest : public test::SandboxFixture {};

TEST_F(AccountLeftoversTest, TheEndOfAnAccountEmptiesItsKeysAndWhatRegisteredWhileItLives) {
    const auto defaults = os::UserDefaults::standard();
    for (const std::string_view key : AccountLeftovers::kStandardDefaultsKeys) {
        defaults->setObject(std::string(key), "the teacher's");
    }
    defaults->setObject("firstLaunch", "1");
    std::vector<std::string> emptied;
    auto kept = AccountLeftovers::shared().whenAccountEnds(AccountLeftover::LoginFormSecrets,
                                                           [&] { emptied.emplace_back("login form"); });
    {
        auto gone = AccountLeftovers::shared().whenAccountEnds(AccountLeftover::DocumentQuota,
                                                               [&] { emptied.emplace_back("quota"); });
    }
    auto moved = AccountLeftovers::shared().whenAccountEnds(AccountLeftover::ClassThemes,
                                                            [&] { emptied.emplace_back("themes"); });
    AccountLeftovers::Registration movedTo = std::move(moved);

    AccountScope::end();

    for (const std::string_view key : AccountLeftovers::kStandardDefaultsKeys) {
        EXPECT_FALSE(defaults->object(std::string(key))) << key;
    }
    EXPECT_TRUE(defaults->object("firstLaunch")) << "what belongs to the phone stays";
    EXPECT_EQ(emptied, (std::vector<std::string>{"login form", "themes"}));
}

TEST(AccountScopedTest, AValueReadsAsEmptyOnceItsAccountHasLeft) {
    AccountScoped<std::string> quota{""};
    quota.set("5");
    EXPECT_EQ(quota.get(), "5");
    AccountScope::end();
    EXPECT_EQ(quota.get(), "");
    quota.set("2");
    EXPECT_EQ(quota.get(), "2") << "the next account writes its own";
}

}  // namespace
}  // namespace lumesca
