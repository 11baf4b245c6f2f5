/*
 * Drives the phone-editing screen through its text fields and buttons against a loopback gateway
 * whose answers each test sets first. The path under test starts with a number check, goes on to a
 * request for a code and a countdown, and ends with a code check that hands the number to the
 * screen's block and closes it. Gateway answers are waited for with waitUntil, while advance moves
 * the clock that the messages and the countdown run on. Call counts on the gateway tell input
 * stopped on the screen from input that was sent.
 */
#include <gtest/gtest.h>

#include "ProfileScreenFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "profile/EditPhoneViewController.h"

namespace lumesca::test {
namespace {

class EditPhoneViewControllerTest : public ProfileScreenFixture {
  protected:
    void SetUp() override {
        ProfileScreenFixture::SetUp();
        storeUser("3");
        screen = ui::make<EditPhoneViewController>();
        // Records each number the screen hands back, so an empty boundPhones means no code has
        // been accepted yet.
        screen->setEditPhoneBlock([this](const std::string& phone) { boundPhones.push_back(phone); });
        show(screen);
    }

    void typeNumberAndCode(const std::string& number, const std::string& code) {
        screen->phoneTextField()->setText(number);
        screen->codeTextField()->setText(code);
    }

    std::shared_ptr<EditPhoneViewController> screen;
    std::vector<std::string> boundPhones;
};

TEST_F(EditPhoneViewControllerTest, OnlyElevenDigitMobileNumbersAskForACode) {
    // The refusal leaves the code button enabled, so the loop can tap it again for the next number
    // without sitting out a countdown.
    answerOnGateway("sendSMSCode", {{"result", "0"}, {"msg", "发送太频繁"}});
    const std::pair<const char*, bool> numbers[] = {
        {"13800000000", true}, {"1380000000", false},   {"138000000000", false}, {"23800000000", false},
        {"138 0000 000", false}, {"+8613800000000", false}, {"", false}};
    // Running total of expected requests; it grows only for valid numbers, since the gateway
    // counts calls over the whole test.
    std::size_t sent = 0;
    for (const auto& [number, valid] : numbers) {
        SCOPED_TRACE(number);
        typeNumberAndCode(number, "");
        ASSERT_TRUE(driver.tap(screen->codeButton()));
        if (valid) {
            ASSERT_TRUE(waitForGatewayCalls("sendSMSCode", ++sent));
            EXPECT_EQ(servers.gateway.lastCall("sendSMSCode")->field("account"), number);
            EXPECT_EQ(servers.gateway.lastCall("sendSMSCode")->field("smsType"), "2");
            ASSERT_TRUE(waitUntil([&] { return driver.findByText("发送太频繁") != nullptr; }));
        } else {
            EXPECT_TRUE(driver.findByText("请输入正确手机号"));
        }
        // Without this gap, a message left over from one number could satisfy the text lookup for
        // the next.
        advance(2.0);
    }
    // Checked after the loop as well, so a request that an invalid number sent late would still
    // show up as a surplus call.
    EXPECT_EQ(gatewayCalls("sendSMSCode"), sent);
}

TEST_F(EditPhoneViewControllerTest, AnAcceptedRequestCountsDownAndARefusedOneDoesNot) {
    answerOnGateway("sendSMSCode", {{"result", "0"}, {"msg", "号码不支持"}});
    typeNumberAndCode("13800000000", "");
    ASSERT_TRUE(driver.tap(screen->codeButton()));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("号码不支持") != nullptr; }));
    EXPECT_TRUE(screen->codeButton()->isEnabled());
    EXPECT_EQ(screen->codeButton()->currentTitle(), "获取验证码");
    advance(2.0);

    answerOnGateway("sendSMSCode", {{"result", "1"}});
    ASSERT_TRUE(driver.tap(screen->codeButton()));
    ASSERT_TRUE(waitUntil([&] { return screen->codeButton()->currentTitle() == "重新发送(60s)"; }));
    EXPECT_FALSE(screen->codeButton()->isEnabled());
    EXPECT_FALSE(driver.tap(screen->codeButton()));
    // Each second is let pass once the title shows the one before: the ticks come from another thread.
    for (int remaining = 59; remaining >= 1; --remaining) {
        advance(1.0);
        const std::string title = "重新发送(" + std::to_string(remaining) + "s)";
        ASSERT_TRUE(waitUntil([&] { return screen->codeButton()->currentTitle() == title; })) << title;
        EXPECT_FALSE(screen->codeButton()->isEnabled());
    }
    advance(1.0);
    EXPECT_TRUE(waitUntil([&] { return screen->codeButton()->isEnabled(); }));
    EXPECT_EQ(screen->codeButton()->currentTitle(), "获取验证码");
    // One refused and one accepted request; the tap on the disabled button added none.
    EXPECT_EQ(gatewayCalls("sendSMSCode"), 2u);
}

TEST_F(EditPhoneViewControllerTest, AnAcceptedCodeHandsTheNumberBackAndCloses) {
    answerOnGateway("checkSMSCode", {{"result", "1"}});
    // Five digits are stopped on the screen: the message appears and the gateway sees no check.
    typeNumberAndCode("13800000000", "12345");
    ASSERT_TRUE(driver.tap(screen->confirmButton()));
    EXPECT_TRUE(driver.findByText("请输入6位验证码"));
    EXPECT_EQ(gatewayCalls("checkSMSCode"), 0u);
    advance(2.0);

    typeNumberAndCode("13800000000", "1234567");
    ASSERT_TRUE(driver.tap(screen->confirmButton()));
    ASSERT_TRUE(waitUntil([&] { return !boundPhones.empty(); }));
    // The recorded number shows that the check was answered, so a last call exists to be
    // dereferenced here.
    const auto check = *servers.gateway.lastCall("checkSMSCode");
    EXPECT_EQ(check.field("smsCode"), "1234567");
    EXPECT_EQ(check.field("smsType"), "2");
    EXPECT_EQ(boundPhones, std::vector<std::string>{"13800000000"});
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), loginScreen);
}

}  // namespace
}  // namespace lumesca::test
