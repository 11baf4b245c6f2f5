#include <atomic>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LoginToTabsFixture.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "account/RegisterNewController.h"
#include "foundation/AccountScope.h"
#include "foundation/SkolvaEncrypt.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"

namespace lumesca::test {
namespace {

constexpr const char* kLostAnswerNumber = "13900000078";
constexpr const char* kLostAnswerPassword = "chosen78";
constexpr const char* kAlreadyRegisteredText = "该手机号已注册";

// The server takes a registration whose answer never reaches the phone; the repeat is refused as registered.
class RegistrationAnswerLostTest : public LoginToTabsFixture {
  protected:
    void SetUp() override {
        LoginToTabsFixture::SetUp();
        answerLogin(kSideslipLoginParent, "tok-7801", "7801", "新家长");
    }

    // The first registration is taken and its reply cut after the headers; every later one is refused as
    // registered, as the server answers for a number it has.
    void loseTheFirstAnswer() {
        servers.gateway.onCommand(
            "registerNew", [asked = std::make_shared<std::atomic<int>>(0)](const ServerCall&) {
                if ((*asked)++ == 0) {
                    ServerReply reply = ServerReply::encrypted({{"result", "1"}});
                    reply.bodyHoldAfter = 0;
                    reply.cutAtHold = true;
                    return reply;
                }
                return ServerReply::encrypted({{"result", "0"}, {"msg", kAlreadyRegisteredText}});
            });
    }

    // 注册 on the form, until the tip its answer, or its failure, brings shows.
    void submitAndWait(RegisterNewController& form, const std::string& number, const std::string& tip) {
        const auto calls = gatewayCalls("registerNew");
        submitRegistration(form, number, kLostAnswerPassword);
        ASSERT_TRUE(waitForGatewayCalls("registerNew", calls + 1));
        ASSERT_TRUE(waitOnTheClock([&] { return driver.findByText(tip) != nullptr; })) << driver.dump();
    }
};

// The repeat is asked on the form that lost the answer, or on a new one after she went back: either way the
// refusal leads to the login screen, which logs the number in with the password the server took, the first.
TEST_F(RegistrationAnswerLostTest, TheRepeatRefusedAsRegisteredLeadsToTheLoginScreenWhichLogsTheNumberIn) {
    struct Case {
        const char* name;
        bool onANewForm;
        const char* repeatedPassword;
    };
    const Case cases[] = {
        {"the same form", false, kLostAnswerPassword},
        {"a new form, another password typed", true, "another78"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        loseTheFirstAnswer();
        showTheLoginScreen();
        auto form = openRegistration();
        ASSERT_TRUE(form);
        ASSERT_NO_FATAL_FAILURE(submitAndWait(*form, kLostAnswerNumber, "网络异常"));
        EXPECT_EQ(root->topViewController(), form) << "a lost answer says nothing yet";
        advance(2.0);
        if (test.onANewForm) {
            ASSERT_TRUE(scriptedBack());
            ASSERT_EQ(root->topViewController(), loginScreen);
            form = openRegistration();
            ASSERT_TRUE(form);
        }

        const auto verifications = gatewayCalls("verifyAccount");
        submitRegistration(*form, kLostAnswerNumber, test.repeatedPassword);
        ASSERT_TRUE(waitUntil([&] { return root->topViewController() == loginScreen; })) << driver.dump();
        // Why she is here, long enough to read.
        EXPECT_TRUE(driver.findByText(kAlreadyRegisteredText)) << driver.dump();
        advance(1.5);
        EXPECT_TRUE(driver.findByText(kAlreadyRegisteredText)) << driver.dump();

        ASSERT_TRUE(waitOnTheClock([&] { return loginScreen->isAccountVerified(); }));
        EXPECT_EQ(root->topViewController(), loginScreen);
        EXPECT_EQ(gatewayCalls("verifyAccount"), verifications + 1);
        EXPECT_EQ(servers.gateway.lastCall("verifyAccount")->field("account"), kLostAnswerNumber);
        EXPECT_EQ(loginScreen->accountView()->text(), kLostAnswerNumber);
        EXPECT_EQ(loginScreen->passwordView()->text(), kLostAnswerPassword);

        advance(1.0);
        ASSERT_TRUE(driver.tap(loginScreen->confrimButton())) << driver.dump();
        ASSERT_TRUE(waitOnTheClock([&] { return container() != nullptr; }));
        const auto login = servers.gateway.lastCall("loginNew");
        EXPECT_EQ(login->field("account"), kLostAnswerNumber);
        EXPECT_EQ(login->field("password"), SkolvaEncrypt::Skolvamd5(kLostAnswerPassword));
        AccountScope::leaveToLogin(AccountScope::Road::AccountSwitch);
        advance(2.0);
    }
}

// The refusal keeps its meaning wherever this phone did not just ask for that number: a tip on the form.
TEST_F(RegistrationAnswerLostTest, ARefusalAsRegisteredOtherwiseStaysOnTheForm) {
    struct Case {
        const char* name;
        bool firstAnswerLost;
        const char* repeatedNumber;
    };
    const Case cases[] = {
        {"no answer was lost", false, kLostAnswerNumber},
        {"the answer lost was another number's", true, "13900000079"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.firstAnswerLost) {
            loseTheFirstAnswer();
        } else {
            answerOnGateway("registerNew", {{"result", "0"}, {"msg", kAlreadyRegisteredText}});
        }
        showTheLoginScreen();
        const auto form = openRegistration();
        ASSERT_TRUE(form);
        const auto verifications = gatewayCalls("verifyAccount");
        ASSERT_NO_FATAL_FAILURE(submitAndWait(*form, kLostAnswerNumber,
                                              test.firstAnswerLost ? "网络异常" : kAlreadyRegisteredText));
        advance(2.0);
        ASSERT_NO_FATAL_FAILURE(submitAndWait(*form, test.repeatedNumber, kAlreadyRegisteredText));
        EXPECT_EQ(root->topViewController(), form);
        EXPECT_TRUE(driver.findByText(kAlreadyRegisteredText)) << driver.dump();
        EXPECT_EQ(gatewayCalls("verifyAccount"), verifications);
        advance(2.0);
    }
}

}  // namespace
}  // namespace lumesca::test
