#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/AccountLeftovers.h"
#include "foundation/AccountScope.h"
#include "foundation/LatestRequest.h"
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

TEST(LatestRequestTest, OnlyTheLatestRequestsReplyApplies) {
    LatestRequest list;
    const auto first = list.ask();
    EXPECT_TRUE(first.isLatest());
    const auto second = list.ask();
    EXPECT_FALSE(first.isLatest()) << "a switch makes the earlier reply stale";
    EXPECT_TRUE(second.isLatest());
    list.dropAll();
    EXPECT_FALSE(second.isLatest());
}

TEST(LatestRequestTest, ANextPageContinuesOnlyTheRowsItWasAskedAfter) {
    LatestRequest list;
    const auto more = list.askAfter(20);
    EXPECT_TRUE(more.continues(20));
    EXPECT_FALSE(more.continues(19)) << "a row removed meanwhile";
    const auto refresh = list.ask();
    EXPECT_FALSE(more.continues(20)) << "a pull-down asked while the pull-up was out";
    EXPECT_TRUE(refresh.continues(0)) << "a first page replaces whatever is shown";
}

TEST(LatestRequestTest, ATicketOutlivingItsListIsStale) {
    std::optional<LatestRequest::Ticket> ticket;
    {
        LatestRequest list;
        ticket = list.ask();
    }
    EXPECT_FALSE(ticket->isLatest());
}

}  // namespace
}  // namespace lumesca
