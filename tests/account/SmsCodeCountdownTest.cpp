/*
 * Checks how sendSmsCodeThenCountDown drives a button and its screen from the moment a code is
 * requested until the wait is over. No request leaves the test: the fixture hands over one whose
 * send step just stores the two callbacks, and the test later calls one of them to play the
 * server's answer. A callback can therefore be called only after sendSmsCodeThenCountDown has run,
 * and a new send replaces the stored pair. One test runs the outcomes in turn on the same button,
 * the other answers once the screen is gone.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "account/SmsCodeCountdown.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "screens/BaseViewController.h"
#include "support/RealTimeWait.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

using nlohmann::json;

// The request of a test: it keeps the callbacks so the test answers when it chooses.
struct HeldSmsCodeRequest {
    SuccessBlock success;
    FailedBlock failure;
    int sent = 0;
};

class SmsCodeCountdownTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        screen = ui::make<BaseViewController>();
        navigation = ui::make<ui::NavigationController>(screen);
        driver.setRoot(navigation);
        codeButton = ui::make<ui::Button>(ui::Rect{10, 100, 100, 40});
        codeButton->setTitle("获取验证码");
        screen->view()->addSubview(codeButton);
    }

    // The send lambda captures its own shared pointer to the held state, so storing callbacks
    // doesn't depend on the fixture's member. A reply without "ok" counts as refused, and one
    // without "why" gives an empty message.
    SmsCodeCountdownRequest request() {
        return {.send =
                    [held = held](SuccessBlock success, FailedBlock failure) {
                        ++held->sent;
                        held->success = std::move(success);
                        held->failure = std::move(failure);
                    },
                .isAccepted = [](const json& reply) { return reply.value("ok", false); },
                .messageOf = [](const json& reply) { return reply.value("why", std::string()); }};
    }

    static bool waitUntil(const std::function<bool()>& done) { return test::runMainLoopUntil(done); }

    std::size_t spinners() const { return ui::ProgressHUD::allForView(screen->view()).size(); }

    test::UiDriver driver;
    std::shared_ptr<BaseViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Button> codeButton;
    std::shared_ptr<HeldSmsCodeRequest> held = std::make_shared<HeldSmsCodeRequest>();
};

TEST_F(SmsCodeCountdownTest, EachOutcomeEndsTheWaitAndShowsWhatTheScreenReads) {
    struct Case {
        const char* name;
        std::function<void(HeldSmsCodeRequest&)> answer;
        const char* tip;
        bool countsDown;
    };
    const Case cases[] = {
        {"accepted",
         [](HeldSmsCodeRequest& request) {
             request.success({{"ok", true}, {"why", "x"}});
         },
         nullptr, true},
        {"refused",
         [](HeldSmsCodeRequest& request) {
             request.success({{"ok", false}, {"why", "发送太频繁"}});
         },
         "发送太频繁", false},
        {"transport failure", [](HeldSmsCodeRequest& request) { request.failure(nullptr, ApiError{}); },
         "网络异常", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        sendSmsCodeThenCountDown(screen, codeButton, request());
        EXPECT_EQ(spinners(), 1u);
        test.answer(*held);
        // Checked without waiting, so the button's state must already have changed when the
        // callback returns.
        EXPECT_EQ(codeButton->isEnabled(), !test.countsDown);
        if (test.countsDown) {
            EXPECT_TRUE(waitUntil([&] { return codeButton->currentTitle() == "还剩60秒"; }));
            // Goes one second at a time and waits for each title, so a skipped number fails. These
            // 59 steps and the one after the loop make up the 60 seconds.
            for (int remaining = 59; remaining >= 1; --remaining) {
                advance(1);
                const std::string title = "还剩" + std::to_string(remaining) + "秒";
                ASSERT_TRUE(waitUntil([&] { return codeButton->currentTitle() == title; })) << title;
            }
            advance(1);
            EXPECT_TRUE(waitUntil([&] { return codeButton->isEnabled(); }));
            EXPECT_EQ(codeButton->currentTitle(), "获取验证码");
        } else {
            EXPECT_TRUE(driver.findByText(test.tip));
            EXPECT_EQ(codeButton->currentTitle(), "获取验证码");
        }
        // The next case expects exactly one spinner after its send, so nothing may be left over
        // from this one.
        advance(3);
        EXPECT_EQ(spinners(), 0u);
    }
    // One send for each of the three cases.
    EXPECT_EQ(held->sent, 3);
}

TEST_F(SmsCodeCountdownTest, AReplyAfterTheScreenWentDoesNothing) {
    sendSmsCodeThenCountDown(screen, codeButton, request());
    // The navigation controller, the driver and the fixture's own pointer must all let go before
    // the screen can die. The expiry check then proves that the stored callbacks don't keep it
    // alive either.
    navigation.reset();
    driver.setRoot(nullptr);
    std::weak_ptr<BaseViewController> gone = screen;
    screen.reset();
    ASSERT_TRUE(gone.expired());
    held->success({{"ok", true}});
    // The fixture still owns the button, so it can be inspected after its screen is destroyed.
    // Even an accepted reply must start no countdown on it.
    EXPECT_TRUE(codeButton->isEnabled());
    EXPECT_EQ(codeButton->currentTitle(), "获取验证码");
}

}  // namespace
}  // namespace lumesca
