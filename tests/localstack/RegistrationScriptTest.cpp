/*
 * Plays one registration script against the stack and compares the printed screens, in order, with
 * a table of texts that must and must not show. Afterwards it reads the school's store to confirm
 * the account behind those screens. All the screens come from a single launch, so a logout at an
 * early step would show up in the later ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedDayFixture.h"
#include "foundation/SkolvaEncrypt.h"

namespace lumesca::test {
namespace {

// The number is looked for on the screens and in the store, the password only in the store, as its
// digest.
constexpr const char* kRegistrationScriptNumber = "13900000077";
constexpr const char* kRegistrationScriptPassword = "chosen77";

// What one printed screen has to look like: name labels a failure, and the texts are searched for
// anywhere in the print, in no set order.
struct RegistrationScriptScreen {
    const char* name;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
};

class RegistrationScriptTest : public ScriptedDayFixture {};

TEST_F(RegistrationScriptTest, ANewNumberRegistersLogsInWithThePasswordItChoseAndStaysLoggedInJoiningAClass) {
    startStack();
    const auto run = runScriptFile(example("registration.script"), "phone");
    ASSERT_EQ(run.status, 0) << run.exitReport;
    const auto screens = printedScreens(run.output);
    // Matched to the printed screens by position, so a screen the script prints additionally needs
    // its own entry at the same place.
    const RegistrationScriptScreen expected[] = {
        {"the plan offered after the registration",
         {"screen: RegisterNewController", "现在订购", "暂不"},
         {}},
        // Verified by itself: its button says 登录 and the other ways in show; no request is left waiting.
        {"the login screen, back with the new number",
         {"screen: LoginNewController", kRegistrationScriptNumber, "登录", "通过短信登录", "获取密码?"},
         {"下一步"}},
        {"the new parent's home tab",
         {"screen: MainParentViewController", "首页"},
         {"screen: LoginNewController"}},
        // The joinings that follow the registration never log her out, whichever way they end.
        {"back from the other parent's code: still logged in, on the contacts tab",
         {"screen: ContactViewController", "更多"},
         {"screen: LoginNewController", "您还不是Lumesca用户"}},
        {"the joining taken",
         {"screen: JoinSuccessViewController", "立即登录", kRegistrationScriptNumber},
         {}},
        {"立即登录: still logged in, on to her home tab",
         {"screen: MainParentViewController", "首页"},
         {"screen: LoginNewController", "您还不是Lumesca用户"}},
    };
    // Must stay fatal and ahead of the loop: the loop indexes the table by the screen's place, and
    // a seventh screen would read past its six entries.
    ASSERT_EQ(screens.size(), std::size(expected)) << run.output;
    for (std::size_t place = 0; place < screens.size(); ++place) {
        SCOPED_TRACE(expected[place].name);
        for (const auto& text : expected[place].shown) {
            EXPECT_NE(screens[place].find(text), std::string::npos) << text << " is missing from\n"
                                                                    << screens[place];
        }
        // Finding the right controller is not enough here, since a message saying she is no user
        // could show on top of it; these texts must be absent from the whole print.
        for (const auto& text : expected[place].notShown) {
            EXPECT_EQ(screens[place].find(text), std::string::npos) << text << " shows on\n"
                                                                    << screens[place];
        }
    }

    // The school keeps the new number, which logs in with the digest of the password it chose.
    const auto store = school();
    ASSERT_TRUE(store);
    const auto account = store->accountNamed(kRegistrationScriptNumber);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->passwordDigest, SkolvaEncrypt::Skolvamd5(kRegistrationScriptPassword));
    // "3" is the user type of a parent, which fits the parent's home tab the script reached.
    EXPECT_EQ(account->userType, "3");
}

}  // namespace
}  // namespace lumesca::test
