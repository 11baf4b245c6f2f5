/*
 * Walks the password recovery screen through its two steps: proving a phone number with an SMS
 * code, then setting a new password for it. The fixture logs in one account and opens the screen
 * for another, so a value taken from the wrong account shows up in the request. Tests script the
 * gateway's replies, act through the driver and check the commands sent. A success ends in the
 * shared register model and a notification, while a refusal keeps the current step.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AccountGatewayFixture.h"
#include "account/GetPasswordViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "support/UiDriver.h"

namespace lumesca {
namespace {

constexpr const char* kRecoveredNumber = "13700000007";
constexpr const char* kRecoveredPassword = "Fresh-Secret9";

class PasswordRecoveryTest : public test::AccountGatewayFixture {
  protected:
    void SetUp() override {
        AccountGatewayFixture::SetUp();
        // The device's last login was a parent; the account being recovered is a teacher's.
        logInAs("13900000009");
        // Both commands succeed by default; a test that needs a refusal replaces the reply before
        // it presses the button.
        answerOnGateway("checkSMSCode", {{"result", "1"}});
        answerOnGateway("resetPassword", {{"result", "1"}});
        screen = ui::ClassRegistry::shared().create<GetPasswordViewController>("GetPasswordViewController");
        ASSERT_TRUE(screen);
        // Number and user type are set before the push, so the screen has them when it appears.
        screen->setDefaultPhone(kRecoveredNumber);
        screen->setUserType("1");
        navigation->pushViewController(screen, false);
    }

    // Returns with the second step open and no password entered, since the step changes only after
    // the gateway's reply.
    void proveTheNumber() {
        ASSERT_TRUE(driver.type(screen->codeView()->textField(), "4321"));
        ASSERT_TRUE(driver.tapText("下一步"));
        ASSERT_TRUE(waitUntil([&] { return screen->isSettingNewPwd(); }));
    }

    // Declaration order matters here: the stack is built from home and the driver from the stack,
    // and members are initialised in the order they are declared.
    std::shared_ptr<ui::ViewController> home = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver{navigation};
    std::shared_ptr<GetPasswordViewController> screen;
};

TEST_F(PasswordRecoveryTest, ANewPasswordForTheVerifiedAccountReachesTheLoginScreenAndNeverTheDisk) {
    int results = 0;
    const auto observer = os::NotificationCenter::defaultCenter().observe(
        kRegisterSuccessNotification, [&](const os::Notification&) { ++results; });
    EXPECT_EQ(screen->phoneView()->text(), kRecoveredNumber);

    proveTheNumber();
    const auto check = servers.gateway.lastCall("checkSMSCode");
    EXPECT_EQ(check->field("account"), kRecoveredNumber);
    EXPECT_EQ(check->field("smsCode"), "4321");
    EXPECT_EQ(check->field("smsType"), "1");
    EXPECT_EQ(screen->title(), "设置密码");
    EXPECT_TRUE(screen->phoneView()->isHidden());
    EXPECT_FALSE(screen->passwordView()->isHidden());
    // The button moves with the step: it sits 50 points below the password field once that field
    // is the one shown.
    EXPECT_EQ(screen->confirmButton()->frame().origin.y, screen->passwordView()->frame().maxY() + 50);

    // One character over the limit of 20, so the length check has to stop it on the phone.
    screen->passwordView()->setText(std::string(21, 'p'));
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_TRUE(driver.findByText("请输入6-20位字母或数字组合密码"));
    // Time passes before the count, so a request sent in spite of the tip would be seen.
    advance(1.5);
    EXPECT_EQ(gatewayCalls("resetPassword"), 0U);

    screen->passwordView()->setText(kRecoveredPassword);
    ASSERT_TRUE(driver.tapText("确定"));
    ASSERT_TRUE(waitUntil([&] { return results == 1; }));
    const auto reset = servers.gateway.lastCall("resetPassword");
    EXPECT_EQ(reset->field("account"), kRecoveredNumber);
    EXPECT_EQ(reset->field("smsCode"), "4321");
    EXPECT_EQ(reset->field("password"), SkolvaEncrypt::Skolvamd5(kRecoveredPassword));
    // The type given to the screen is sent, not that of the parent who logged in last.
    EXPECT_EQ(reset->field("user_type"), "1");

    const auto& model = RegisterModel::shared();
    EXPECT_EQ(model.account(), kRecoveredNumber);
    // The model holds the plain password in memory for the login screen, while the request above
    // carried its digest; the last check looks for the plain text in files.
    EXPECT_EQ(model.password(), kRecoveredPassword);
    EXPECT_EQ(model.modelClass(), RegisterModel::PasswordSetting);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_TRUE(filesHolding(kRecoveredPassword).empty());
}

TEST_F(PasswordRecoveryTest, ARefusedCodeKeepsTheFirstStepWithTheServersMessage) {
    answerOnGateway("checkSMSCode", {{"result", "0"}, {"msg", "验证码错误"}});
    ASSERT_TRUE(driver.type(screen->codeView()->textField(), "0000"));
    ASSERT_TRUE(driver.tapText("下一步"));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("验证码错误") != nullptr; }));
    EXPECT_FALSE(screen->isSettingNewPwd());
    EXPECT_FALSE(screen->phoneView()->isHidden());
}

TEST_F(PasswordRecoveryTest, ARefusedResetStaysOnTheSecondStep) {
    answerOnGateway("resetPassword", {{"result", "0"}, {"msg", "重置失败"}});
    proveTheNumber();
    screen->passwordView()->setText(kRecoveredPassword);
    ASSERT_TRUE(driver.tapText("确定"));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("重置失败") != nullptr; }));
    EXPECT_TRUE(screen->isSettingNewPwd());
    EXPECT_EQ(navigation->topViewController(), screen);
    // A refused reset must not publish a result, or the login screen could take up a password the
    // server does not have.
    EXPECT_EQ(RegisterModel::shared().modelClass(), RegisterModel::None);
}

}  // namespace
}  // namespace lumesca
