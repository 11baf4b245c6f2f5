/*
 * Checks the two forms that verify a phone number by a texted code: a full page and a panel laid
 * over another page. Both ask the gateway to send a code and then to check it, but they differ in
 * what input they accept, where the prefilled number comes from, how they count down and what they
 * do on success. The tests work the real views through a UI driver, with queued gateway answers
 * and a clock moved by hand. Gateway calls are counted to show which input was sent and which was
 * stopped on the device.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CampaignFixture.h"
#include "campaigns/CheckPhoneNumDelegate.h"
#include "campaigns/CheckPhoneNumView.h"
#include "campaigns/EventVerifyViewController.h"
#include "campaigns/PhoneCheckRules.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Device.h"
#include "platform/os/Timer.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "support/ReplyFence.h"
#include "support/UiDriver.h"

namespace lumesca::test {
namespace {

using json = nlohmann::json;
using PhoneCheckRules::Form;

// Counts the calls instead of setting a flag, so a success reported twice would be noticed.
struct PhoneCheckListener : CheckPhoneNumDelegate {
    void CheckPhoneNumOk() override { ++verified; }
    int verified = 0;
};

class PhoneCheckTest : public CampaignFixture {
  protected:
    // The account is itself a phone number and differs from the one the server returns, so a
    // prefilled field shows which source it came from. Code checks are refused by default, which
    // keeps the page open until a test queues a success.
    void SetUp() override {
        CampaignFixture::SetUp();
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
            {{"userId", "1001"}, {"userType", "1"}, {"userName", "王老师"}}));
        os::UserDefaults::standard()->setObject("account", "13900001111");
        answerOnGateway("findUserMassge", {{"result", "1"}, {"data", {{"phone", "13712345678"}}}});
        answerOnGateway("sendSMSCode", {{"result", "1"}});
        answerOnGateway("sendTelCode", {{"result", "0"}, {"desc", "验证码错误"}});
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        driver.emplace(navigation);
    }
    void TearDown() override {
        // The driver works on this test's navigation, so it is let go before the base fixture is
        // taken down.
        driver.reset();
        CampaignFixture::TearDown();
    }
    // The event type is set before the page is pushed, and pending work is run so that the page is
    // ready for the test to read.
    std::shared_ptr<EventVerifyViewController> openVerifyPage(const std::string& eventType = "1") {
        auto verify = ui::make<EventVerifyViewController>();
        verify->initWithEventType(eventType);
        navigation->pushViewController(verify, false);
        runPending();
        return verify;
    }
    // The panel starts 64 points down and is 64 points shorter than the screen, so it ends exactly
    // at the bottom edge. It joins the view of whichever page is on top, so a test can have the
    // page and the panel open at once.
    std::shared_ptr<CheckPhoneNumView> openPanel() {
        const auto& screen = ui::Screen::main();
        auto panel = ui::make<CheckPhoneNumView>(ui::Rect{0, 64, screen.width(), screen.height() - 64});
        panel->delegate = listener;
        navigation->topViewController()->view()->addSubview(panel);
        return panel;
    }
    // The tip may depend on a gateway answer, so this polls for it instead of looking once.
    bool showsTip(const std::string& text) {
        return waitUntil([&] { return driver->findByText(text) != nullptr; });
    }

    std::optional<UiDriver> driver;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<PhoneCheckListener> listener = std::make_shared<PhoneCheckListener>();
};

TEST_F(PhoneCheckTest, ThePageAndThePanelCheckNumbersAndCodesByTheirOwnRules) {
    struct Case {
        const char* phone;
        const char* code;
        bool page;   // the page sends it
        bool panel;  // the panel sends it
    };
    // The rows show the differences. The page takes codes of 4 to 6 digits and a number with
    // letters before it, but not one starting with 2. The panel takes just 6-digit codes and
    // refuses the letters, yet lets the leading 2 through.
    const std::vector<Case> cases{
        {"13800000000", "123456", true, true},    {"23800000000", "123456", false, true},
        {"13800000000", "1234", true, false},     {"13800000000", "12345", true, false},
        {"13800000000", "123", false, false},     {"1380000000", "123456", false, false},
        {"ab13800000000", "123456", true, false}, {"", "123456", false, false},
    };
    // First the bare rules, then the same rows through both forms, which shows that the views
    // really apply these rules.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.code);
        EXPECT_EQ(PhoneCheckRules::acceptsPhone(Form::Page, c.phone) &&
                      PhoneCheckRules::acceptsCode(Form::Page, c.code),
                  c.page);
        EXPECT_EQ(PhoneCheckRules::acceptsPhone(Form::Panel, c.phone) &&
                      PhoneCheckRules::acceptsCode(Form::Panel, c.code),
                  c.panel);
    }

    const auto page = openVerifyPage();
    const auto panel = openPanel();
    // Running total of calls that got through: four rows for the page and two for the panel, six
    // in the end.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.code);
        for (const bool onPage : {true, false}) {
            const auto& phone = onPage ? page->phoneTextField() : panel->txtPhoneNum();
            const auto& code = onPage ? page->codeTextField() : panel->txtCheckCode();
            // Setting the text directly goes round the typing limits. Typed by hand,
            // "ab13800000000" would be cut to 11 characters and the row would test something else.
            phone->setText(c.phone);
            code->setText(c.code);
            (onPage ? page->confirmClicked(*page->confirmButton())
                    : panel->confirmClicked(*panel->btnConfirm()));
            if (onPage ? c.page : c.panel) {
                ASSERT_TRUE(waitUntil([&] { return gatewayCalls("sendTelCode") == sent + 1; }));
                ++sent;
                const auto call = servers.gateway.lastCall("sendTelCode");
                EXPECT_EQ(call->field("tel"), c.phone);
                EXPECT_EQ(call->field("code"), c.code);
                EXPECT_EQ(call->field("deviceid"), os::Device::current().vendorIdentifier());
                EXPECT_TRUE(showsTip("验证码错误"));
            } else {
                // The number is judged before the code, so a refusal with a good number must be
                // about the code.
                const bool phoneOk =
                    PhoneCheckRules::acceptsPhone(onPage ? Form::Page : Form::Panel, c.phone);
                EXPECT_TRUE(
                    driver->findByText(phoneOk ? PhoneCheckRules::kBadCode : PhoneCheckRules::kBadPhone));
            }
            // Gives the tip time to go, so that the next round can't find this one's text and pass
            // by mistake.
            advance(2);
            runPending();
        }
    }
    EXPECT_EQ(gatewayCalls("sendTelCode"), sent);
    EXPECT_EQ(navigation->topViewController(), page) << "refusals keep the page open";
    EXPECT_EQ(listener->verified, 0);
}

TEST_F(PhoneCheckTest, TheFieldsLimitWhatCanBeTypedAndOnlyThePanelWantsDigits) {
    const auto page = openVerifyPage();
    // The field comes prefilled with 11 characters, its limit, and would take no typing.
    page->phoneTextField()->setText("");
    ASSERT_TRUE(driver->type(page->codeTextField(), "1234567"));
    EXPECT_EQ(page->codeTextField()->text(), "123456");
    ASSERT_TRUE(driver->type(page->phoneTextField(), "ab1390000111122"));
    // The page cuts at 11 characters, letters included: "ab" and nine digits are left.
    EXPECT_EQ(page->phoneTextField()->text(), "ab139000011");
    navigation->popViewController(false);
    runPending();

    const auto panel = openPanel();
    panel->txtPhoneNum()->setText("");
    ASSERT_TRUE(driver->type(panel->txtPhoneNum(), "ab1390000111122"));
    // The panel drops the letters first and then cuts, so the first 11 of the 13 digits stay.
    EXPECT_EQ(panel->txtPhoneNum()->text(), "13900001111");
    ASSERT_TRUE(driver->type(panel->txtCheckCode(), "12a34567"));
    EXPECT_EQ(panel->txtCheckCode()->text(), "123456");
}

TEST_F(PhoneCheckTest, PhoneNumbersArePrefilledFromTheAccountOrTheServer) {
    const auto page = openVerifyPage("2");
    EXPECT_EQ(page->phoneTextField()->text(), "13900001111");
    EXPECT_EQ(page->title(), EventVerifyViewController::kTitle);
    EXPECT_FALSE(page->eventInfoLabel()->attributedText()) << "only the free-data event has a notice";
    navigation->popViewController(false);

    // An account name that is no phone number must leave the field empty.
    os::UserDefaults::standard()->setObject("account", "wang");
    EXPECT_EQ(openVerifyPage()->phoneTextField()->text(), "");

    const auto panel = openPanel();
    ASSERT_TRUE(waitUntil([&] { return panel->txtPhoneNum()->text() == "13712345678"; }));
    EXPECT_EQ(servers.gateway.lastCall("findUserMassge")->field("userId"), "1001");
}

TEST_F(PhoneCheckTest, ThePageCountsDownSixtySecondsOnceTheCodeIsSent) {
    const auto page = openVerifyPage();
    // A refused request shows the server's message and starts no countdown, so the button stays
    // usable.
    answerOnGateway("sendSMSCode", {{"result", "0"}, {"msg", "发送太频繁"}});
    ASSERT_TRUE(driver->tap(page->codeButton()));
    ASSERT_TRUE(showsTip("发送太频繁"));
    EXPECT_TRUE(page->codeButton()->isEnabled());
    advance(2);

    answerOnGateway("sendSMSCode", {{"result", "1"}});
    ASSERT_TRUE(driver->tap(page->codeButton()));
    ASSERT_TRUE(waitUntil([&] { return page->codeButton()->currentTitle() == "还剩60秒"; }));
    EXPECT_EQ(servers.gateway.lastCall("sendSMSCode")->field("smsType"), "5");
    EXPECT_EQ(servers.gateway.lastCall("sendSMSCode")->field("account"), "13900001111");
    EXPECT_FALSE(page->codeButton()->isEnabled());
    // Moves one second at a time and waits for each title, so a skipped or doubled tick fails at
    // the second where it happens.
    for (int second = 59; second >= 1; --second) {
        advance(1);
        const std::string title = "还剩" + std::to_string(second) + "秒";
        ASSERT_TRUE(waitUntil([&] { return page->codeButton()->currentTitle() == title; })) << title;
    }
    // The sixtieth second frees the button at once; this form shows no zero, unlike the panel.
    advance(1);
    ASSERT_TRUE(waitUntil([&] { return page->codeButton()->isEnabled(); }));
    EXPECT_EQ(page->codeButton()->currentTitle(), PhoneCheckRules::kCodeTitle);
}

TEST_F(PhoneCheckTest, ThePanelCountsDownNinetySecondsOnOneTimerEvenWhenTappedTwice) {
    const auto panel = openPanel();
    panel->txtPhoneNum()->setText("13800000000");
    ASSERT_TRUE(driver->tap(panel->btnGetCode()));
    advance(0.5);
    // Calls the handler directly, so the second press arrives whatever state the button is in.
    panel->getCodeClicked(*panel->btnGetCode());
    EXPECT_EQ(panel->timetick(), CheckPhoneNumView::kCountdownSeconds);
    advance(1);
    // If the first timer were still running, both would tick within this second and the title
    // would read 88.
    EXPECT_EQ(panel->btnGetCode()->currentTitle(), "89秒") << "one timer, restarted";
    EXPECT_FALSE(panel->btnGetCode()->isEnabled());
    advance(89);
    EXPECT_EQ(panel->btnGetCode()->currentTitle(), "0秒");
    // Ninety ticks lead from 90 to 0 and the zero stays for one second, so the button comes back
    // on the 91st.
    advance(1);
    EXPECT_TRUE(panel->btnGetCode()->isEnabled());
    EXPECT_EQ(panel->btnGetCode()->currentTitle(), PhoneCheckRules::kCodeTitle);
    EXPECT_FALSE(panel->timer());
    // The second press restarts the countdown and also sends its own request.
    ASSERT_TRUE(waitUntil([&] { return gatewayCalls("sendSMSCode") == 2; }));
}

TEST_F(PhoneCheckTest, AVerifiedNumberTellsThePanelsDelegateAndClosesThePage) {
    answerOnGateway("sendTelCode", {{"result", "1"}});
    const auto panel = openPanel();
    panel->txtPhoneNum()->setText("13800000000");
    panel->txtCheckCode()->setText("654321");
    ASSERT_TRUE(driver->tap(panel->btnConfirm()));
    ASSERT_TRUE(waitUntil([&] { return listener->verified == 1; }));

    const auto page = openVerifyPage();
    // Four digits are enough for the page, and the number is already filled in from the account.
    page->codeTextField()->setText("6543");
    ASSERT_TRUE(driver->tap(page->confirmButton()));
    ASSERT_TRUE(showsTip(EventVerifyViewController::kVerified));
    // The page stays for a moment so that the message can be read: still open after 0.7 seconds,
    // closed by 0.9.
    advance(0.7);
    EXPECT_EQ(navigation->topViewController(), page);
    advance(0.2);
    runPending();
    EXPECT_NE(navigation->topViewController(), page);
}

TEST_F(PhoneCheckTest, TheStoredNumberFillsThePanelOnlyWhileTheUserHasNotTouchedIt) {
    struct Case {
        const char* what;
        const char* typed;  // before the stored number's answer; null: nothing
        const char* checked;
    };
    const Case cases[] = {
        {"a number typed and its code asked for first", "13800000000", "13800000000"},
        {"the field cleared", "", ""},
        {"the field left alone", nullptr, "13712345678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReplyFence replies;
        const auto storedNumber = std::make_shared<ReplyGate>();
        ServerReply stored = ServerReply::encrypted({{"result", "1"}, {"data", {{"phone", "13712345678"}}}});
        // Holds the stored number back until the user has done their part, which fixes the order
        // this test is about.
        stored.gate = storedNumber;
        replyOnGateway("findUserMassge", stored);
        // Calls add up over the rounds, so each round compares with the count at its start.
        const std::size_t asked = gatewayCalls("findUserMassge");
        const auto panel = openPanel();
        ASSERT_TRUE(waitUntil([&] { return gatewayCalls("findUserMassge") == asked + 1; }));
        if (c.typed) {
            // Typing one digit and deleting it marks the field as touched even though it ends up
            // empty. That is what sets the cleared field apart from the one left alone.
            ASSERT_TRUE(driver->type(panel->txtPhoneNum(), "1"));
            panel->txtPhoneNum()->deleteBackward();
            if (*c.typed != '\0') {
                ASSERT_TRUE(driver->type(panel->txtPhoneNum(), c.typed));
            }
        }
        // True just for the first case; in the other two the field is still empty at this point.
        if (PhoneCheckRules::acceptsPhone(Form::Panel, panel->txtPhoneNum()->text())) {
            ASSERT_TRUE(driver->tap(panel->btnGetCode()));
            ASSERT_TRUE(waitUntil([&] { return servers.gateway.lastCall("sendSMSCode").has_value(); }));
            EXPECT_EQ(servers.gateway.lastCall("sendSMSCode")->field("account"), c.typed);
        }

        storedNumber->open();
        // The cleared field has to stay empty after the answer, which proves something only once
        // the answer has been handled.
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(panel->txtPhoneNum()->text(), c.checked);
        // The code must be checked against the number in the field, the same one it was requested
        // for in the first case. The cleared field has no number to send.
        if (*c.checked != '\0') {
            const std::size_t checks = gatewayCalls("sendTelCode");
            ASSERT_TRUE(driver->type(panel->txtCheckCode(), "654321"));
            ASSERT_TRUE(driver->tap(panel->btnConfirm()));
            ASSERT_TRUE(waitUntil([&] { return gatewayCalls("sendTelCode") == checks + 1; }));
            EXPECT_EQ(servers.gateway.lastCall("sendTelCode")->field("tel"), c.checked);
        }
        // Takes this panel away so that the next round's panel is the only one on the page.
        panel->removeFromSuperview();
    }
}

}  // namespace
}  // namespace lumesca::test
