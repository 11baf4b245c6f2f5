/*
 * Drives the registration screen against a loopback gateway, from the input rules through the
 * request to the offer to order that follows. The fixture pushes the screen over a plain home
 * screen with the phone number filled in, and the tests then type, tap and wait for the texts that
 * mark the next stage. What was sent is read back from the gateway's last call, and what the app
 * remembers from the shared RegisterModel. The tests move time forward themselves, so a tip or the
 * code button's countdown takes no real seconds.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AccountGatewayFixture.h"
#include "account/AccountInputRules.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/NewOrderViewController.h"
#include "account/RegisterModel.h"
#include "account/RegisterNewController.h"
#include "account/TipViewController.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "support/UiDriver.h"

namespace lumesca {
namespace {

using nlohmann::json;

constexpr const char* kNewNumber = "13800000001";
constexpr const char* kChosenPassword = "Chosen#Pass1";

TEST(AccountInputRulesTest, MobileNumbersAndPasswordLengths) {
    struct PhoneCase {
        std::string text;
        bool holds;
    };
    // The number may sit inside other text: "0213800000001x" holds 13800000001 from its third
    // character on. Ten digits, a first digit other than 1, or dashes between the digits do not
    // count.
    const PhoneCase phones[] = {
        {"13800000001", true}, {"tel:13800000001", true}, {"0213800000001x", true},
        {"1380000000", false}, {"23800000001", false},    {"138-0000-0001", false},
        {"", false},
    };
    for (const auto& [text, holds] : phones) {
        EXPECT_EQ(containsMobileNumber(text), holds) << text;
    }
    // Both ends of the range are allowed: 6 and 20 pass, 5 and 21 fail.
    EXPECT_FALSE(hasNewPasswordLength("12345"));
    EXPECT_TRUE(hasNewPasswordLength("123456"));
    EXPECT_TRUE(hasNewPasswordLength(std::string(20, 'a')));
    EXPECT_FALSE(hasNewPasswordLength(std::string(21, 'a')));
    // Length is the whole rule, so punctuation passes. The Chinese text is six characters and
    // eighteen UTF-8 bytes, within the range by either count.
    EXPECT_TRUE(hasNewPasswordLength("!!!!!!"));
    EXPECT_TRUE(hasNewPasswordLength("密码密码密码"));
}

class RegistrationTest : public test::AccountGatewayFixture {
  protected:
    void SetUp() override {
        AccountGatewayFixture::SetUp();
        answerOnGateway("registerNew", {{"result", "1"}, {"msg", "ok"}});
        answerOnGateway("sendSMSCode", {{"result", "1"}, {"msg", "ok"}});
        screen = ui::ClassRegistry::shared().create<RegisterNewController>("RegisterNewController");
        ASSERT_TRUE(screen);
        screen->setPhoneNum(kNewNumber);
        navigation->pushViewController(screen, false);
    }

    // Leaves the phone number as the screen shows it, so a test that wants another number sets it
    // before the tap.
    void registerWith(const std::string& code, const std::string& password) {
        screen->codeView()->setText(code);
        screen->passwordView()->setText(password);
        ASSERT_TRUE(driver.tap(screen->registerButton()));
    }

    // The offer appears after the gateway has answered, so once this returns the registerNew call
    // can be read.
    void registerAndWaitForOffer() {
        registerWith("123456", kChosenPassword);
        ASSERT_TRUE(waitUntil([&] { return driver.findByText("现在订购") != nullptr; }));
    }

    // The order of these members matters: they are initialized from top to bottom, the navigation
    // takes home as its root, and the driver takes the navigation.
    std::shared_ptr<ui::ViewController> home = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver{navigation};
    std::shared_ptr<RegisterNewController> screen;
};

TEST_F(RegistrationTest, DecliningTheOfferReturnsToLoginWithTheNewAccountAndStoresNoPassword) {
    EXPECT_EQ(screen->phoneView()->text(), kNewNumber);
    int registrations = 0;
    // Observes before registering, so a notification posted at any point up to the final count is
    // seen, and a second one would make the count 2.
    const auto observer = os::NotificationCenter::defaultCenter().observe(
        kRegisterSuccessNotification, [&](const os::Notification&) { ++registrations; });

    registerAndWaitForOffer();
    const auto call = servers.gateway.lastCall("registerNew");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->field("tel"), kNewNumber);
    EXPECT_EQ(call->field("code"), "123456");
    // The request carries the Skolvamd5 result, while the shared record checked below holds the
    // password as typed.
    EXPECT_EQ(call->field("password"), SkolvaEncrypt::Skolvamd5(kChosenPassword));

    const auto& model = RegisterModel::shared();
    EXPECT_EQ(model.account(), kNewNumber);
    EXPECT_EQ(model.password(), kChosenPassword);
    EXPECT_EQ(model.modelClass(), RegisterModel::Registration);

    ASSERT_TRUE(driver.tapText("暂不"));
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(navigation->topViewController(), home);
    // Looks for the typed password after the flow has ended, so a copy written at any step and
    // left in a file would show up here.
    EXPECT_TRUE(filesHolding(kChosenPassword).empty());
}

TEST_F(RegistrationTest, OrderingNowOpensTheTipForAnotherCarrierAndTheOpeningOtherwise) {
    struct Case {
        json carrier;
        bool opensTip;
    };
    // The JSON type decides as well as the value: the number -1 opens the tip, while the string
    // "-1" goes to the opening just as 0 does.
    const Case cases[] = {{-1, true}, {0, false}, {"-1", false}};
    for (const auto& [carrier, opensTip] : cases) {
        SCOPED_TRACE(carrier.dump());
        // Each case gets a fresh stack over the same home screen. The driver must be pointed at
        // the new root, or it would go on searching the previous case's screens.
        navigation = ui::make<ui::NavigationController>(home);
        driver.setRoot(navigation);
        screen = ui::make<RegisterNewController>();
        screen->setPhoneNum(kNewNumber);
        navigation->pushViewController(screen, false);
        answerOnGateway("isOtherNet", {{"result", "1"}, {"is_other_net", carrier}});
        answerOnGateway("getCorvathCity", {{"result", "0"}});
        registerAndWaitForOffer();
        ASSERT_TRUE(driver.tapText("现在订购"));
        // Waits for any change of the top screen and checks its kind afterwards, so opening the
        // wrong screen fails on the kind and not as a timeout.
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != screen; }));
        EXPECT_EQ(servers.gateway.lastCall("isOtherNet")->field("phone"), kNewNumber);
        const auto top = navigation->topViewController();
        EXPECT_EQ(std::dynamic_pointer_cast<TipViewController>(top) != nullptr, opensTip);
        EXPECT_EQ(std::dynamic_pointer_cast<NewOrderViewController>(top) != nullptr, !opensTip);
        EXPECT_EQ(RegisterModel::shared().account(), kNewNumber);
        if (!opensTip) {
            EXPECT_EQ(RegisterModel::shared().modelClass(), RegisterModel::SelfServiceOpening);
        }
        advance(3.0);
    }
}

TEST_F(RegistrationTest, ChecksStopAtTheFirstFaultBeforeAnyRequest) {
    struct Case {
        std::string phone, code, password, tip;
    };
    // Each row breaks one rule and keeps the ones checked before it, in the order phone, code,
    // password. The lengths 5 and 21 lie just outside the allowed range.
    const Case cases[] = {
        {"1380000000", "1234", "123456", "请输入正确手机号"},
        {kNewNumber, "", "123456", "请输入验证码"},
        {kNewNumber, "1234", "12345", "请输入6-20位字母或数字组合密码"},
        {kNewNumber, "1234", std::string(21, 'x'), "请输入6-20位字母或数字组合密码"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.tip);
        screen->phoneView()->setText(testCase.phone);
        screen->codeView()->setText(testCase.code);
        screen->passwordView()->setText(testCase.password);
        ASSERT_TRUE(driver.tap(screen->registerButton()));
        EXPECT_TRUE(driver.findByText(testCase.tip));
        // The last two rows expect the same words, so a tip still showing from one could satisfy
        // the next.
        advance(1.5);
    }
    // Counts calls of every command over all four rows, so a single request sent before the checks
    // finish fails the test.
    EXPECT_EQ(servers.gateway.callCount(), 0U);
}

TEST_F(RegistrationTest, TheCodeButtonCountsDownSixtySeconds) {
    const auto& codeButton = screen->codeView()->rightButton();
    codeButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(waitUntil([&] { return !codeButton->isEnabled(); }));
    EXPECT_EQ(servers.gateway.lastCall("sendSMSCode")->field("smsType"), "2");
    EXPECT_EQ(servers.gateway.lastCall("sendSMSCode")->field("account"), kNewNumber);
    // The countdown starts at 60, and the loop below takes it down to 1 in fifty-nine steps. The
    // sixtieth second, after the loop, enables the button and brings its first title back.
    ASSERT_TRUE(waitUntil([&] { return codeButton->title(ui::ControlState::Normal) == "还剩60秒"; }));
    for (int remaining = 59; remaining >= 1; --remaining) {
        advance(1.0);
        const std::string expected = "还剩" + std::to_string(remaining) + "秒";
        ASSERT_TRUE(waitUntil([&] { return codeButton->title(ui::ControlState::Normal) == expected; }))
            << expected;
        EXPECT_FALSE(codeButton->isEnabled());
    }
    advance(1.0);
    ASSERT_TRUE(waitUntil([&] { return codeButton->isEnabled(); }));
    EXPECT_EQ(codeButton->title(ui::ControlState::Normal), "获取验证码");
}

}  // namespace
}  // namespace lumesca
