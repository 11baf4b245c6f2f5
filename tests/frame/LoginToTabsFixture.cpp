/*
 * Drives the login screen from a fresh start to the tabs, with the gateway's answers scripted
 * beforehand. A test calls answerLogin first, then makes a login screen, which sets loginScreen
 * and root; the other helpers act on those two and fail without them. Helpers that return a value
 * report trouble with EXPECT, because the fatal assertions need a void function, so a caller must
 * check the returned pointer for null. Waiting is done either by running the loop alone or by
 * moving the test clock along with it.
 */
#include "LoginToTabsFixture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "account/LoginButton.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "account/RegisterNewController.h"
#include "account/UnansweredRegistrations.h"
#include "foundation/LoginUserUtil.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptedFinger.h"
#include "platform/ui/TextField.h"
#include "profile/MyViewComtroller.h"
#include "profile/Myitem.h"
#include "screens/LaunchImageView.h"

namespace lumesca::test {

// The registration records are static state that outlives a test, so they are cleared here and
// again in TearDown, where the base fixture goes last.
void LoginToTabsFixture::SetUp() {
    MainTabBarFixture::SetUp();
    RegisterModel::resetForTesting();
    UnansweredRegistrations::resetForTesting();
}

void LoginToTabsFixture::TearDown() {
    RegisterModel::resetForTesting();
    UnansweredRegistrations::resetForTesting();
    MainTabBarFixture::TearDown();
}

// The role's number is sent as text in the verification but as an integer in the login, so
// role.userType must be numeric: std::stoi turns "3" into 3 and throws on anything else.
void LoginToTabsFixture::answerLogin(const LoginRole& role, const std::string& token,
                                     const std::string& userId, const std::string& userName) {
    answerOnGateway("verifyAccount", {{"result", "1"},
                                      {"teacher_statu", "1"},
                                      {"parent_statu", "1"},
                                      {"user_role", role.userType},
                                      {"user_type", role.userType}});
    answerOnGateway("loginNew", {{"result", "1"},
                                 {"schoolType", 2},
                                 {"data",
                                  {{"userId", userId},
                                   {"token", token},
                                   {"orgin", 0},
                                   {"userType", std::stoi(role.userType)},
                                   {"userName", userName},
                                   {"studentData", nlohmann::json::array()}}}});
    answerOnGateway("grouplistnew",
                    {{"result", "1"},
                     {"list", nlohmann::json::array({{{"classid", 31},
                                                      {"name", "一年级1班"},
                                                      {"role", "1"},
                                                      {"memberlist", nlohmann::json::array()}}})}});
    answerOnGateway("getClassStatus", {{"result", "1"}, {"list", nlohmann::json::array()}});
    answerOnGateway("getNewNotice", {{"result", "1"}, {"list", nlohmann::json::array()}});
}

void LoginToTabsFixture::makeTheLoginScreen() {
    // Must come before the screen is made, or a login saved by an earlier step could be picked up.
    // A file that doesn't exist is no error for remove.
    std::filesystem::remove(LoginUserUtil::getPathOfSaveUserPlist());
    loginScreen = ui::ClassRegistry::shared().create<LoginNewController>("LoginNewController");
    EXPECT_TRUE(loginScreen);
    root = ui::make<XTNavigationController>(loginScreen);
    driver.setRoot(root);
    // Asking for the view makes the screen load it now, once it already sits in the window's
    // stack.
    loginScreen->view();
}

void LoginToTabsFixture::showTheLoginScreen() {
    // The launch flag has to be in place before the screen is made, as it decides whether the
    // first-launch pages appear.
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    makeTheLoginScreen();
    // Lets the launch image's minimum time pass, so that later taps meet the login screen.
    advance(LaunchImageView::kMinimumDisplaySeconds);
}

void LoginToTabsFixture::showTheFirstLaunch() {
    os::UserDefaults::standard()->removeObjectForKey("IS_FIRST_LAUNCH");
    makeTheLoginScreen();
    runPending();
}

std::shared_ptr<SideslipViewController> LoginToTabsFixture::logIn() {
    showTheLoginScreen();
    return logInOnTheLoginScreen("13800000001", "secret-pw1");
}

std::shared_ptr<SideslipViewController> LoginToTabsFixture::logInOnTheLoginScreen(
    const std::string& account, const std::string& password) {
    const auto& accountField = loginScreen->accountView()->textField();
    EXPECT_TRUE(driver.type(accountField, ""));
    // Empties the row one character at a time, because typing adds to what an earlier login left
    // there.
    while (!accountField->text().empty()) {
        accountField->deleteBackward();
    }
    EXPECT_TRUE(driver.type(accountField, account));
    // One button serves both steps: this tap verifies the account, and the later one logs in. The
    // password waits until the verification has been answered.
    EXPECT_TRUE(driver.tap(loginScreen->confrimButton()));
    EXPECT_TRUE(waitUntil([&] { return loginScreen->isAccountVerified(); }));
    EXPECT_TRUE(driver.type(loginScreen->passwordView()->textField(), password));
    EXPECT_TRUE(driver.tap(loginScreen->confrimButton()));
    EXPECT_TRUE(waitUntil([&] { return container() != nullptr; }));
    runPending();
    return container();
}

// Null while anything other than the tabs' container is on top, which is what the login's wait
// polls for.
std::shared_ptr<SideslipViewController> LoginToTabsFixture::container() const {
    return std::dynamic_pointer_cast<SideslipViewController>(root->topViewController());
}

std::shared_ptr<RegisterNewController> LoginToTabsFixture::openRegistration() {
    EXPECT_TRUE(driver.tap(driver.findByText("注册"))) << driver.dump();
    std::shared_ptr<RegisterNewController> form;
    EXPECT_TRUE(waitOnTheClock([&] {
        form = std::dynamic_pointer_cast<RegisterNewController>(root->topViewController());
        return form != nullptr;
    }));
    return form;
}

void LoginToTabsFixture::submitRegistration(RegisterNewController& form, const std::string& number,
                                            const std::string& password) {
    form.phoneView()->setText(number);
    form.codeView()->setText("123456");
    form.passwordView()->setText(password);
    EXPECT_TRUE(driver.tap(form.registerButton()));
}

// The clock moves 0.1 s before each check, so even a condition that already holds costs a tenth of
// a second.
bool LoginToTabsFixture::waitOnTheClock(const std::function<bool()>& done) {
    return waitUntil([&] {
        advance(0.1);
        return done();
    });
}

bool LoginToTabsFixture::scripted(const std::string& line) {
    // Stays -1 if the script never finishes, so running out of steps counts as failure just as a
    // nonzero status does. The loop allows 100 steps of 0.1 s, about 10 s on the test clock.
    int status = -1;
    ui::ScriptedFinger::Hooks hooks;
    hooks.finished = [&status](int ended) { status = ended; };
    ui::ScriptedFinger finger({.backImagePrefixes = {"news_back"}}, std::move(hooks));
    finger.addLine(line);
    finger.endOfInput();
    for (int step = 0; step < 100 && !finger.isFinished(); ++step) {
        advance(0.1);
    }
    return status == 0;
}

bool LoginToTabsFixture::scriptedBack() {
    return scripted("back");
}

// A failed assertion leaves this function but not the calling test, so callers that depend on the
// logout wrap it in ASSERT_NO_FATAL_FAILURE.
void LoginToTabsFixture::switchAccountOnTheMyTab(SideslipViewController& shown) {
    const auto tab = ui::make<MyViewComtroller>();
    shown.mainControl()->pushViewController(tab, false);
    runPending();
    ASSERT_TRUE(driver.tap(tab->rowWithTag(3001)));
    ASSERT_TRUE(driver.tapText("确认"));
}

}  // namespace lumesca::test
