#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LoginToTabsFixture.h"
#include "account/JoinClassViewController.h"
#include "account/JoinInfoViewController.h"
#include "account/JoinSuccessViewController.h"
#include "account/LoginButton.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "account/SelectRoleViewController.h"
#include "account/SmsCodeViewController.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TextField.h"

namespace lumesca::test {
namespace {

constexpr const char* kJoiningRegisteredNumber = "13900000077";
constexpr const char* kJoiningChosenPassword = "chosen77";
constexpr const char* kNotAUserText = "您还不是Lumesca用户,现在去注册吧。";

// How the joining ends: at its result's 立即登录, or at the back button of the second parent's code screen.
enum class JoiningEnd { LogInNow, SecondParentBack };

// A person who registered on this phone earlier in the run, and anyone who logs in later, joins a class from
// the contacts while logged in: the end of the joining leaves her logged in, on the tab's stack root.
class JoiningWhileLoggedInTest : public LoginToTabsFixture {
  protected:
    void SetUp() override {
        LoginToTabsFixture::SetUp();
        answerOnGateway("registerNew", {{"result", "1"}});
        answerOnGateway("verifyClassCode", {{"result", "1"}, {"clazz", "一年级1班"}, {"grade", "1"}});
        answerOnGateway(
            "getItemInfoList",
            {{"result", "1"}, {"list", nlohmann::json::array({{{"id", "11"}, {"name", "父亲"}}})}});
    }

    // On the login screen: a registration, then 暂不 on the plan offered. Ends on the login screen, which
    // has verified the number with the password in its row.
    void registerAndDecline() {
        const auto form = openRegistration();
        ASSERT_TRUE(form);
        submitRegistration(*form, kJoiningRegisteredNumber, kJoiningChosenPassword);
        ASSERT_TRUE(waitOnTheClock([&] { return driver.findByText("暂不") != nullptr; }));
        ASSERT_TRUE(driver.tapText("暂不"));
        ASSERT_TRUE(waitOnTheClock([&] { return loginScreen->isAccountVerified(); }));
        ASSERT_EQ(root->topViewController(), loginScreen);
        ASSERT_EQ(loginScreen->passwordView()->text(), kJoiningChosenPassword);
    }

    template <class Screen>
    std::shared_ptr<Screen> onTheTabsStack(SideslipViewController& shown) {
        std::shared_ptr<Screen> top;
        waitOnTheClock([&] {
            top = std::dynamic_pointer_cast<Screen>(shown.mainControl()->topViewController());
            return top != nullptr;
        });
        return top;
    }

    // From the contacts' 申请加入班级 to the end of the joining: the class code, 家长, the child's name, and
    // the way out that `end` names.
    void joinFromTheContacts(SideslipViewController& shown, JoiningEnd end) {
        answerOnGateway("registerInfoNew",
                        end == JoiningEnd::LogInNow
                            ? nlohmann::json{{"result", "1"}, {"status", "1"}}
                            : nlohmann::json{{"result", "1"}, {"status", "3"}, {"phone", "13800000012"}});
        const auto choice =
            ui::ClassRegistry::shared().create<JoinClassViewController>("JoinClassViewController");
        ASSERT_TRUE(choice);
        shown.mainControl()->pushViewController(choice, true);
        advance(1);
        ASSERT_TRUE(driver.tap(driver.findByTag(JoinClassViewController::kClassCodeRowTag))) << driver.dump();
        const auto code = onTheTabsStack<SmsCodeViewController>(shown);
        ASSERT_TRUE(code);
        ASSERT_TRUE(driver.type(code->codeView()->textField(), "310031"));
        ASSERT_TRUE(driver.tapText("下一步"));
        const auto role = onTheTabsStack<SelectRoleViewController>(shown);
        ASSERT_TRUE(role);
        role->roleView()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // The chooser's row: the side menu's role label behind the tabs reads 家长 as well.
        ASSERT_TRUE(scripted("tap 家长")) << driver.dump();
        ASSERT_TRUE(driver.tapText("下一步"));
        const auto details = onTheTabsStack<JoinInfoViewController>(shown);
        ASSERT_TRUE(details);
        ASSERT_TRUE(driver.type(details->nameView()->textField(), "孙小北"));
        ASSERT_TRUE(driver.tapText("下一步"));
        if (end == JoiningEnd::LogInNow) {
            ASSERT_TRUE(onTheTabsStack<JoinSuccessViewController>(shown));
            ASSERT_TRUE(driver.tapText("立即登录"));
        } else {
            const auto secondParent = onTheTabsStack<SmsCodeViewController>(shown);
            ASSERT_TRUE(secondParent);
            ASSERT_EQ(secondParent->codeClass(), SmsCodeViewController::SecondParent);
            ASSERT_TRUE(scriptedBack());
        }
        advance(1);
    }

    // Still logged in, on the root of the tab's stack, and nothing of the login screen shows or was asked.
    void expectStillLoggedIn(const std::shared_ptr<SideslipViewController>& shown,
                             std::size_t verifications) {
        EXPECT_EQ(root->topViewController(), shown);
        EXPECT_EQ(shown->mainControl()->viewControllers().size(), 1U);
        EXPECT_TRUE(AccountScope::isAccountOpen());
        EXPECT_TRUE(LoginUserUtil::accessToken().value_or("") != "");
        EXPECT_FALSE(driver.findByText(kNotAUserText));
        EXPECT_EQ(gatewayCalls("verifyAccount"), verifications) << "the login screen verified behind her";
    }
};

class JoiningAfterRegisteringTest : public JoiningWhileLoggedInTest,
                                    public ::testing::WithParamInterface<JoiningEnd> {};

TEST_P(JoiningAfterRegisteringTest, SheStaysLoggedInAndSoDoesWhoeverJoinsLaterInTheRun) {
    answerLogin(kSideslipLoginParent, "tok-7701", "7701", "新家长");
    showTheLoginScreen();
    ASSERT_NO_FATAL_FAILURE(registerAndDecline());
    ASSERT_TRUE(driver.tap(loginScreen->confrimButton()));
    ASSERT_TRUE(waitOnTheClock([&] { return container() != nullptr; }));
    const auto registered = container();
    ASSERT_EQ(servers.gateway.lastCall("loginNew")->field("account"), kJoiningRegisteredNumber);

    const auto verifications = gatewayCalls("verifyAccount");
    ASSERT_NO_FATAL_FAILURE(joinFromTheContacts(*registered, GetParam()));
    expectStillLoggedIn(registered, verifications);
    // Joining again in the same session ends the same way.
    ASSERT_NO_FATAL_FAILURE(joinFromTheContacts(*registered, GetParam()));
    expectStillLoggedIn(registered, verifications);

    // Another account, later in the run: the record still names the registration.
    registered->logoutToLoginView();
    advance(1);
    answerLogin(kSideslipLoginParent, "tok-7702", "7702", "另一位家长");
    const auto other = logInOnTheLoginScreen("13800000011", "123456");
    ASSERT_TRUE(other);
    const auto laterVerifications = gatewayCalls("verifyAccount");
    ASSERT_NO_FATAL_FAILURE(joinFromTheContacts(*other, GetParam()));
    expectStillLoggedIn(other, laterVerifications);
}

INSTANTIATE_TEST_SUITE_P(BothWaysOut, JoiningAfterRegisteringTest,
                         ::testing::Values(JoiningEnd::LogInNow, JoiningEnd::SecondParentBack));

}  // namespace
}  // namespace lumesca::test
