/*
 * Drives the app from its first launch to a login, checking that the different routes end on the
 * same login screen and that it logs the number in. Each parameter pairs a WayOut, a script of
 * gestures that leaves the first-launch pages, with a FollowUp, a method that carries on until a
 * login screen shows again. The test plays the script, calls the method, then checks what the
 * screen holds and logs in. Gateway answers are stubbed before the step that asks for them.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "LoginToTabsFixture.h"
#include "account/GetPasswordViewController.h"
#include "account/HistoryUserView.h"
#include "account/LoginButton.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "account/RegisterNewController.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/SqliteDataManager.h"
#include "frame/NewFeatureViewController.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace lumesca::test {
namespace {

constexpr const char* kNumber = "13900000061";
// What she chooses when she sets a password or registers, and what she types at a login.
constexpr const char* kPassword = "chosen61";

// A way out of the first-launch pages, as a finger does it.
struct WayOut {
    const char* name;
    std::vector<const char*> lines;
};

// Both ways start with the same two swipes and differ in the third step: the button ends the
// pages, or one more swipe pulls past them.
const WayOut kStartButton{"StartButton", {"swipe left", "swipe left", "tap 开始使用"}};
const WayOut kPullingPast{"PullingPast", {"swipe left", "swipe left", "swipe left"}};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in its messages;
// without it a struct like this is dumped as raw bytes.
void PrintTo(const WayOut& wayOut, std::ostream* out) {
    *out << wayOut.name;
}

// FollowUp needs this name for its member pointer, while the class below needs FollowUp for its
// parameter type, so the class is declared first and defined after.
class OneLoginScreenTest;

// What she does once past the pages, up to the login screen she then sees; `withSavedAccount` when a login
// came first, so that the phone has an account to offer.
struct FollowUp {
    const char* name;
    bool withSavedAccount;
    void (OneLoginScreenTest::*reachTheLoginScreen)();
};

class OneLoginScreenTest : public LoginToTabsFixture,
                           public ::testing::WithParamInterface<std::tuple<WayOut, FollowUp>> {
  public:
    // The follow-ups are public because kFollowUps takes their addresses from outside the class.
    void passwordThroughGetPassword() {
        ASSERT_NO_FATAL_FAILURE(verifyTheNumber([this] { return showing() && showing()->isAccountVerified(); }));
        ASSERT_TRUE(driver.tap(showing()->getPasswordbutton()));
        setThePassword();
    }

    void passwordThroughTheOfferToSetOneFirst() {
        answerOnGateway("verifyAccount", {{"result", "1"},
                                          {"teacher_statu", "1"},
                                          {"parent_statu", "1"},
                                          {"user_role", "3"},
                                          {"user_type", "3"},
                                          {"is_first_install", "0"}});
        // With this reply the step is answered by a prompt, not by a verified screen, so the wait
        // looks for the 好的 button, and the tap on it leads to the password screen.
        ASSERT_NO_FATAL_FAILURE(verifyTheNumber([this] { return driver.findByText("好的") != nullptr; }));
        ASSERT_TRUE(driver.tapText("好的"));
        setThePassword();
    }

    void registrationDeclined() {
        answerOnGateway("registerNew", {{"result", "1"}});
        const auto form = openRegistration();
        ASSERT_TRUE(form);
        submitRegistration(*form, kNumber, kPassword);
        // The registration is accepted, and 暂不 turns down the order offered after it, which brings
        // the login screen back to the top.
        ASSERT_TRUE(waitOnTheClock([this] { return driver.findByText("现在订购") != nullptr; }));
        ASSERT_TRUE(driver.tapText("暂不"));
        ASSERT_TRUE(waitOnTheClock([this] { return showing() != nullptr; })) << driver.dump();
    }

    void loginThenAccountSwitch() {
        const auto shown = logInWithTheNumber();
        ASSERT_TRUE(shown);
        shown->logoutBtnClicked();
        ASSERT_TRUE(driver.tapText("确定")) << driver.dump();
        ASSERT_TRUE(waitOnTheClock([this] { return showing() != nullptr; })) << driver.dump();
    }

    void loginThenExpired() { endTheSessionBy("TOKEN_OUTDATE", "当前账户过期"); }
    void loginThenUsedElsewhere() { endTheSessionBy("KEY_RELOGIN_ACCOUNT_USED", "当前账户已在其它设备登录"); }

  protected:
    void SetUp() override {
        LoginToTabsFixture::SetUp();
        answerLogin(kSideslipLoginParent, "tok-6101", "6101", "新家长");
    }

    // The login screen showing: the window's top screen.
    std::shared_ptr<LoginNewController> showing() const {
        // The cast gives null while another kind of screen is on top, so callers can use the
        // result both as a condition to wait on and as the screen itself.
        return std::dynamic_pointer_cast<LoginNewController>(root->topViewController());
    }

    // Types the number on the login screen showing and waits for the answer to 下一步.
    void verifyTheNumber(const std::function<bool()>& answered) {
        const auto screen = showing();
        ASSERT_TRUE(screen) << driver.dump();
        ASSERT_TRUE(driver.type(screen->accountView()->textField(), kNumber));
        ASSERT_TRUE(driver.tap(screen->confrimButton()));
        ASSERT_TRUE(waitOnTheClock(answered)) << driver.dump();
    }

    // On the password screen over the login screen: the code, then the new password, accepted.
    void setThePassword() {
        // Both replies are in place before any tap, because one confirm button sends the code
        // first and the password second.
        answerOnGateway("checkSMSCode", {{"result", "1"}});
        answerOnGateway("resetPassword", {{"result", "1"}});
        std::shared_ptr<GetPasswordViewController> recovery;
        ASSERT_TRUE(waitOnTheClock([&] {
            recovery = std::dynamic_pointer_cast<GetPasswordViewController>(root->topViewController());
            return recovery != nullptr;
        }));
        EXPECT_EQ(recovery->phoneView()->text(), kNumber);
        ASSERT_TRUE(driver.type(recovery->codeView()->textField(), "123456"));
        ASSERT_TRUE(driver.tap(recovery->confirmButton()));
        // isSettingNewPwd marks the move to the second step. The password is typed only after it
        // turns true, since the same button still belongs to the code step until then.
        ASSERT_TRUE(waitOnTheClock([&] { return recovery->isSettingNewPwd(); })) << driver.dump();
        ASSERT_TRUE(driver.type(recovery->passwordView()->textField(), kPassword));
        ASSERT_TRUE(driver.tap(recovery->confirmButton()));
        ASSERT_TRUE(waitOnTheClock([this] { return showing() != nullptr; })) << driver.dump();
    }

    // A login with the number on the login screen showing, up to the tabs.
    std::shared_ptr<SideslipViewController> logInWithTheNumber() {
        verifyTheNumber([this] { return showing() && showing()->isAccountVerified(); });
        const auto screen = showing();
        // EXPECT is used here because GoogleTest's ASSERT macros need a function returning void. A
        // login that does not reach the tabs gives a null result, which callers check before using
        // it.
        EXPECT_TRUE(driver.type(screen->passwordView()->textField(), kPassword));
        EXPECT_TRUE(driver.tap(screen->confrimButton()));
        EXPECT_TRUE(waitOnTheClock([this] { return container() != nullptr; })) << driver.dump();
        return container();
    }

    // A notice that ends the session, answered with 好.
    void endTheSessionBy(const char* notice, const char* title) {
        const auto shown = logInWithTheNumber();
        ASSERT_TRUE(shown);
        os::NotificationCenter::defaultCenter().post(notice);
        ASSERT_TRUE(waitOnTheClock([&] { return driver.findByText(title) != nullptr; })) << driver.dump();
        ASSERT_TRUE(driver.tapText("好"));
        ASSERT_TRUE(waitOnTheClock([this] { return showing() != nullptr; })) << driver.dump();
    }

    static bool accountsSaved() {
        const auto saved = SqliteDataManager::sharedInstance().queryAllUser();
        return saved && !saved->empty();
    }

    // 历史帐号 on the login screen, and her account picked from it.
    void pickTheSavedAccount(LoginNewController& screen) {
        ASSERT_TRUE(driver.tap(screen.accountView()->rightButton())) << driver.dump();
        const auto list = driver.find<HistoryUserView>();
        ASSERT_TRUE(list) << driver.dump();
        ASSERT_FALSE(list->m_arrData().empty());
        // One number has logged in by now, so the first entry must be hers; the tap below picks
        // that same row.
        EXPECT_EQ(list->m_arrData()[0].value("userName", ""), kNumber);
        ASSERT_TRUE(driver.tap(list->m_table()->cellForRow({0, 0}))) << driver.dump();
        EXPECT_FALSE(driver.find<HistoryUserView>()) << "the list closes on a pick";
    }
};

void PrintTo(const FollowUp& followUp, std::ostream* out) {
    *out << followUp.name;
}

// The flag is true for the three entries that log in first, because a login is what leaves an
// account to pick. The password and registration entries do not log in before the final check.
const FollowUp kFollowUps[] = {
    {"PasswordThroughGetPassword", false, &OneLoginScreenTest::passwordThroughGetPassword},
    {"PasswordThroughTheOfferToSetOneFirst", false, &OneLoginScreenTest::passwordThroughTheOfferToSetOneFirst},
    {"RegistrationDeclined", false, &OneLoginScreenTest::registrationDeclined},
    {"LoginThenAccountSwitch", true, &OneLoginScreenTest::loginThenAccountSwitch},
    {"LoginThenExpired", true, &OneLoginScreenTest::loginThenExpired},
    {"LoginThenUsedElsewhere", true, &OneLoginScreenTest::loginThenUsedElsewhere},
};

// Whichever way she leaves the first-launch pages and whatever follows, she lands on the one login screen,
// at the window's root, with her number and password, verified, offered the accounts saved on the phone; and
// 登录 logs her in.
TEST_P(OneLoginScreenTest, EveryWayLandsOnTheOneLoginScreenWhichLogsHerIn) {
    const auto& [wayOut, followUp] = GetParam();
    showTheFirstLaunch();
    ASSERT_TRUE(std::dynamic_pointer_cast<NewFeatureViewController>(root->topViewController()));
    for (const char* line : wayOut.lines) {
        ASSERT_TRUE(scripted(line)) << line << "\n" << driver.dump();
    }
    // She waits for the login screen to take her input.
    ASSERT_TRUE(waitOnTheClock([this] { return showing() && !showing()->launchImageView(); })) << driver.dump();
    // A failed ASSERT inside the called method only returns from that method. The wrapper ends the
    // test here as well, before it goes on with a screen that was not reached.
    ASSERT_NO_FATAL_FAILURE((this->*followUp.reachTheLoginScreen)());

    const auto screen = showing();
    ASSERT_TRUE(screen) << driver.dump();
    const auto stack = root->viewControllers();
    EXPECT_EQ(std::count_if(stack.begin(), stack.end(),
                            [](const auto& shown) {
                                return std::dynamic_pointer_cast<LoginNewController>(shown) != nullptr;
                            }),
              1);
    EXPECT_EQ(screen, loginScreen) << "the login screen at the window's root";
    EXPECT_EQ(screen->accountView()->text(), kNumber);
    EXPECT_EQ(screen->accountView()->rightButton()->isHidden(), !accountsSaved()) << "历史帐号";
    if (followUp.withSavedAccount) {
        ASSERT_FALSE(screen->accountView()->rightButton()->isHidden());
        ASSERT_NO_FATAL_FAILURE(pickTheSavedAccount(*screen));
        EXPECT_EQ(screen->accountView()->text(), kNumber);
        // A picked account fills the field with the digest of the password, whereas the other
        // routes leave the typed text. The login at the end must send the same single digest
        // either way, so a digest already in the field must not be hashed again.
        EXPECT_EQ(screen->passwordView()->text(), SkolvaEncrypt::Skolvamd5(kPassword));
        // A picked account needs this tap to be verified; in the other branch the screen becomes
        // verified with no tap from the test.
        ASSERT_TRUE(driver.tap(screen->confrimButton()));
    } else {
        EXPECT_EQ(screen->passwordView()->text(), kPassword);
    }
    ASSERT_TRUE(waitOnTheClock([&] { return screen->isAccountVerified(); })) << driver.dump();
    EXPECT_FALSE(screen->passwordView()->isHidden());
    EXPECT_EQ(servers.gateway.lastCall("verifyAccount")->field("account"), kNumber);

    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitOnTheClock([&] { return container() != nullptr; })) << driver.dump();
    const auto login = servers.gateway.lastCall("loginNew");
    EXPECT_EQ(login->field("account"), kNumber);
    EXPECT_EQ(login->field("password"), SkolvaEncrypt::Skolvamd5(kPassword));
}

// Two ways out times six follow-ups give twelve tests.
INSTANTIATE_TEST_SUITE_P(FirstLaunch, OneLoginScreenTest,
                         ::testing::Combine(::testing::Values(kStartButton, kPullingPast),
                                            ::testing::ValuesIn(kFollowUps)),
                         [](const ::testing::TestParamInfo<OneLoginScreenTest::ParamType>& info) {
                             // Builds names such as StartButton_LoginThenExpired. GoogleTest
                             // accepts only letters, digits and underscores here and wants each
                             // name unique, so the name fields must keep to that.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace lumesca::test
