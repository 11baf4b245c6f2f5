/*
 * Plays two client scripts in a row against one stack, both under the name "phone", so the second
 * launch finds what the first one saved. Between them the school's store is read directly, to show
 * that the new password reached it and not just the screen. The order matters: the relaunch
 * depends on the reset having been stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScriptedDayFixture.h"
#include "foundation/SkolvaEncrypt.h"

namespace lumesca::test {
namespace {

// The account and password the first script must leave in the school's store.
constexpr const char* kResetScriptNumber = "13800000013";
constexpr const char* kResetScriptPassword = "fresh-pw13";

class PasswordResetScriptTest : public ScriptedDayFixture {};

// 获取密码? on one launch, and the next launch of the same phone: the old password is refused, and the
// account picked from 历史帐号 logs in with the new one.
TEST_F(PasswordResetScriptTest, TheNextLaunchRefusesTheOldPasswordAndTheSavedAccountLogsInWithTheNewOne) {
    startStack();
    const auto reset = runScriptFile(example("password-reset.script"), "phone");
    ASSERT_EQ(reset.status, 0) << reset.exitReport;
    const auto resetScreens = printedScreens(reset.output);
    ASSERT_FALSE(resetScreens.empty());
    EXPECT_NE(resetScreens.back().find("screen: LoginNewController"), std::string::npos)
        << resetScreens.back();

    const auto store = school();
    ASSERT_TRUE(store);
    const auto account = store->accountNamed(kResetScriptNumber);
    ASSERT_TRUE(account);
    // The store keeps a digest, so the expected password is hashed with the client's own function
    // before comparing.
    EXPECT_EQ(account->passwordDigest, SkolvaEncrypt::Skolvamd5(kResetScriptPassword));

    const auto relaunch = runScriptFile(example("password-reset-relaunch.script"), "phone");
    ASSERT_EQ(relaunch.status, 0) << relaunch.exitReport;
    const auto screens = printedScreens(relaunch.output);
    ASSERT_GE(screens.size(), 2U) << relaunch.output;
    bool refused = false;
    for (const auto& screen : screens) {
        // Both texts must stand on the same printed screen; the message on some other screen would
        // not count as a refused login.
        refused = refused || (screen.find("screen: LoginNewController") != std::string::npos &&
                              screen.find("密码错误") != std::string::npos);
    }
    EXPECT_TRUE(refused) << "the old password is refused\n" << relaunch.output;
    EXPECT_NE(screens.back().find("screen: MainParentViewController"), std::string::npos) << screens.back();
    EXPECT_NE(screens.back().find("首页"), std::string::npos) << screens.back();
}

}  // namespace
}  // namespace lumesca::test
