#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/AccountLeftovers.h"
#include "foundation/AccountScope.h"
#include "platform/os/UserDefaults.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

class AccountLeftoversTest : public test::SandboxFixture {};

// An owner of a step of the account's end, as a screen or a manager is: it keeps its registration while it
// lives. What its step does to others is set by each case.
struct LeftoverOwner {
    std::string name;
    std::shared_ptr<std::vector<std::string>> ran;
    AccountLeftovers::Registration registration;
    // Let go of in its step: the last holder of a screen, as a cancelled request's completion is.
    std::shared_ptr<LeftoverOwner> lastHolderOf;
    // Withdrawn in its step, its owner still there.
    AccountLeftovers::Registration* withdrawn = nullptr;
    // Registered in its step, for the next session.
    std::shared_ptr<LeftoverOwner> registeredInTheStep;

    static std::shared_ptr<LeftoverOwner> make(std::string name,
                                               std::shared_ptr<std::vector<std::string>> ran) {
        auto owner = std::make_shared<LeftoverOwner>();
        owner->name = std::move(name);
        owner->ran = std::move(ran);
        return owner;
    }
    static AccountLeftovers::Registration registerStep(const std::shared_ptr<LeftoverOwner>& owner) {
        return AccountLeftovers::shared().whenAccountEnds(AccountLeftover::ComposerSends, owner,
                                                          &LeftoverOwner::empty);
    }
    void empty() {
        ran->push_back(name);
        lastHolderOf.reset();
        if (withdrawn) {
            *withdrawn = {};
        }
        if (const auto next = std::exchange(registeredInTheStep, nullptr)) {
            next->registration = registerStep(next);
        }
    }
};

TEST_F(AccountLeftoversTest, TheEndOfAnAccountEmptiesItsKeysAndWhatRegisteredWhileItLives) {
    const auto defaults = os::UserDefaults::standard();
    for (const std::string_view key : AccountLeftovers::kStandardDefaultsKeys) {
        defaults->setObject(std::string(key), "the teacher's");
    }
    defaults->setObject("firstLaunch", "1");
    const auto ran = std::make_shared<std::vector<std::string>>();
    const auto kept = LeftoverOwner::make("login form", ran);
    kept->registration = LeftoverOwner::registerStep(kept);
    const auto quota = LeftoverOwner::make("quota", ran);
    { const auto gone = LeftoverOwner::registerStep(quota); }
    const auto themes = LeftoverOwner::make("themes", ran);
    auto moved = LeftoverOwner::registerStep(themes);
    const AccountLeftovers::Registration movedTo = std::move(moved);

    AccountScope::end();

    for (const std::string_view key : AccountLeftovers::kStandardDefaultsKeys) {
        EXPECT_FALSE(defaults->object(std::string(key))) << key;
    }
    EXPECT_TRUE(defaults->object("firstLaunch")) << "what belongs to the phone stays";
    EXPECT_EQ(*ran, (std::vector<std::string>{"login form", "themes"}));
}

// A step runs only while its registration stands and its owner is there, looked up when its turn comes;
// the end neither keeps an owner alive nor runs a step of one gone (a composer freed by the cancelling of
// the request that held it).
TEST_F(AccountLeftoversTest, AStepRunsOnlyWhileItsRegistrationStandsAtItsTurn) {
    struct Case {
        const char* name;
        // Sets what "first", registered before "second", does to it in its step; may take the test's hold
        // of "second".
        std::function<void(LeftoverOwner& first, std::shared_ptr<LeftoverOwner>& second)> arrange;
        std::vector<std::string> ranAtTheEnd;
        std::vector<std::string> ranAtTheNextEnd;
    };
    const Case cases[] = {
        {"its owner freed by an earlier step",
         [](LeftoverOwner& first, std::shared_ptr<LeftoverOwner>& second) {
             second->registration = LeftoverOwner::registerStep(second);
             first.lastHolderOf = std::move(second);
         },
         {"first"},
         {"first"}},
        {"its registration withdrawn by an earlier step, its owner still there",
         [](LeftoverOwner& first, std::shared_ptr<LeftoverOwner>& second) {
             second->registration = LeftoverOwner::registerStep(second);
             first.withdrawn = &second->registration;
         },
         {"first"},
         {"first"}},
        {"registered during the end, for the next session",
         [](LeftoverOwner& first, std::shared_ptr<LeftoverOwner>& second) {
             first.registeredInTheStep = second;
         },
         {"first"},
         {"first", "second"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto ran = std::make_shared<std::vector<std::string>>();
        const auto first = LeftoverOwner::make("first", ran);
        first->registration = LeftoverOwner::registerStep(first);
        auto second = LeftoverOwner::make("second", ran);
        test.arrange(*first, second);

        AccountScope::end();
        EXPECT_EQ(*ran, test.ranAtTheEnd);
        ran->clear();
        AccountScope::end();
        EXPECT_EQ(*ran, test.ranAtTheNextEnd);
    }
}

TEST_F(AccountLeftoversTest, ARegistrationHoldsItsOwnerWeakly) {
    const auto ran = std::make_shared<std::vector<std::string>>();
    auto owner = LeftoverOwner::make("owner", ran);
    const auto standing = LeftoverOwner::registerStep(owner);
    const std::weak_ptr<LeftoverOwner> watched = owner;
    owner.reset();
    EXPECT_TRUE(watched.expired()) << "the registration does not keep its owner alive";
    AccountScope::end();
    EXPECT_EQ(*ran, std::vector<std::string>{});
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
