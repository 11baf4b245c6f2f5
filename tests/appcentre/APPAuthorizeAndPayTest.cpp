/*
 * Drives the authorisation page and the payment page through simulated taps, typing and
 * page-script calls, then checks what the gateway received and what the opener was told. The
 * fixture puts an opener screen above the home screen, so a page that closes itself is recognised
 * by the opener being on top again. An order goes from the button through a confirmation to the
 * command companyAppGrantNew, and its reply comes back as an add-order notification plus a tip to
 * the delegate. Replies have to be set up before the tap that causes the request. Where timing
 * matters, a gate holds a reply back until the test opens it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppCentreFixture.h"
#include "appcentre/APPAuthorizeViewController.h"
#include "appcentre/APPPayWebViewController.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppModel.h"
#include "foundation/Bytes.h"
#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/ServerEndpoints.h"
#include "platform/os/Base64.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "support/ReplyFence.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

// The screen that opened the authorisation page: it records what it is told.
class AuthorizeOpener : public ui::ViewController, public APPAuthorizeViewControllerDelegate {
  public:
    // Kept in order of arrival, so comparing the whole vector with a single text also proves that
    // the tip came once.
    void refreshWithTip(const std::string& text) override { tips.push_back(text); }
    void onOpenNewWindow() override {}
    std::vector<std::string> tips;
};

// Logs in as user 2002 of type 3, values that come back in the decrypted payment address, and
// counts add-order notifications for the whole test. Both pages are opened with the same paid app,
// 8001.
class APPAuthorizeAndPayTest : public test::AppCentreFixture {
  protected:
    void SetUp() override {
        AppCentreFixture::SetUp();
        logInAs("3", "2002");
        os::NotificationCenter::defaultCenter().addObserver(this, AppCentreNotifications::kAddOrder,
                                                            [this](const os::Notification& note) {
                                                                ++addOrders;
                                                                // The notification carries no order details, so a
                                                                // listener has to ask the server what changed.
                                                                EXPECT_TRUE(note.userInfo.is_null());
                                                            });
        // The opener goes on the stack before the page under test; that page's closing then
        // uncovers the opener and not the home screen.
        push(opener);
    }
    void TearDown() override {
        // The observer's callback captures this fixture, so it is taken off before the fixture
        // goes away; otherwise a later notification would call into a dead object.
        os::NotificationCenter::defaultCenter().removeObserver(this);
        AppCentreFixture::TearDown();
    }
    // Builds the model by the same parsing that list replies go through, so the fields are given
    // under their server names. Each call parses anew and returns a separate object, which is why
    // a test that compares models by pointer must take both from the pages.
    static std::shared_ptr<AppModel> paidVersion() {
        const nlohmann::json fields{{"name", "口算 达人"}, {"serviceId", "S-9"}, {"type", 2},
                                    {"inapp_mode", 1},     {"desc", "月卡"},        {"price_me", 5},
                                    {"authority", "读取姓名。读取班级。"}};
        return AppModel::parsingWithArray(nlohmann::json::array({app(8001, fields)}))->front();
    }
    // Model, code and delegate are set before the push, because push also runs the pending
    // interface work and the page may read them then. Without a code the field is left for the
    // test to fill. The delegate is handed over as a weak pointer; the fixture's own member keeps
    // the opener alive.
    std::shared_ptr<APPAuthorizeViewController> openAuthorisation(std::optional<std::string> code = std::nullopt) {
        auto page = ui::make<APPAuthorizeViewController>();
        page->model = paidVersion();
        page->recommendCode = std::move(code);
        page->delegate = std::weak_ptr<APPAuthorizeViewControllerDelegate>(opener);
        push(page);
        return page;
    }
    std::shared_ptr<APPPayWebViewController> openPayment() {
        auto page = APPPayWebViewController::initWithAppModel(paidVersion());
        push(page);
        return page;
    }

    // Created with the fixture object, before SetUp runs, and held until the fixture is destroyed.
    std::shared_ptr<AuthorizeOpener> opener = ui::make<AuthorizeOpener>();
    int addOrders = 0;
};

// Follows one accepted order from the text shown, through the typed code, to the fields sent and
// the two announcements.
TEST_F(APPAuthorizeAndPayTest, TheCodeIsCutAtTenAndSentWithTheOrder) {
    const auto page = openAuthorisation();
    EXPECT_TRUE(driver->findByText("月卡 5元/月"));
    // Each full stop of the authority text turns into a semicolon and a line break, so two
    // sentences give two lines, the last one closed as well.
    EXPECT_EQ(page->authorityText(), "读取姓名;\r\n读取班级;\r\n");
    EXPECT_TRUE(driver->findByText("同意授权,现在订购"));
    ASSERT_TRUE(driver->type(page->codeTextField(), "12345678901"));
    // Eleven characters are typed and the eleventh is dropped.
    EXPECT_EQ(page->codeTextField()->text(), "1234567890");

    // Replaces the ten digits, so the order must carry the field's content at the time of the tap,
    // not what was typed earlier.
    page->codeTextField()->setText("00");
    answer("companyAppGrantNew", {{"result", "1"}, {"msg", "订购成功"}});
    ASSERT_TRUE(driver->tap(page->appauthorityButton()));
    ASSERT_TRUE(driver->findByText("确认订购该应用吗？"));
    ASSERT_TRUE(driver->tapText("确定"));
    // The opener comes back on top when the reply has been handled, so the checks below need no
    // further wait.
    ASSERT_TRUE(waitUntil([&] { return top() == opener; }));
    const auto order = calls("companyAppGrantNew").front();
    EXPECT_EQ(order.field("recommend_code"), "00");
    // An order is sent as type 1; the unsubscribe of the detail page uses the same command with
    // type 2.
    EXPECT_EQ(order.field("type"), "1");
    EXPECT_EQ(order.field("id"), "8001");
    EXPECT_EQ(order.field("service_id"), "S-9");
    EXPECT_EQ(addOrders, 1);
    EXPECT_EQ(opener->tips, std::vector<std::string>{"订购成功"});
}

// The empty code is caught before the confirmation: the prompt appears and no alert is put up, so
// there is nothing to confirm and no order can follow.
TEST_F(APPAuthorizeAndPayTest, AnEmptyCodeAsksForOneAndSendsNothing) {
    const auto page = openAuthorisation();
    ASSERT_TRUE(driver->tap(page->appauthorityButton()));
    EXPECT_TRUE(driver->findByText("请输入邀请码"));
    EXPECT_FALSE(driver->find<CommonAlertView>());
}

// Whatever code a reply carries or lacks, the order is announced, so that every list asks the server what it
// holds, and the server's words are reported.
TEST_F(APPAuthorizeAndPayTest, EveryReplyToAnOrderIsAnnouncedAndReportedAndThePageCloses) {
    const struct {
        const char* name;
        nlohmann::json reply;
    } cases[] = {
        {"refused", {{"result", "0"}, {"msg", "推荐码无效"}}},
        {"answered without a code", {{"msg", "推荐码无效"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the count and the tips of the case before must be
        // cleared, or the second case would see two of each.
        addOrders = 0;
        opener->tips.clear();
        const auto page = openAuthorisation("123");
        answer("companyAppGrantNew", c.reply);
        ASSERT_TRUE(driver->tap(page->appauthorityButton()));
        ASSERT_TRUE(driver->tapText("确定"));
        ASSERT_TRUE(waitUntil([&] { return top() == opener; }));
        EXPECT_EQ(addOrders, 1);
        EXPECT_EQ(opener->tips, std::vector<std::string>{"推荐码无效"});
    }
}

// The pending question is withdrawn when an order is announced from anywhere, since it may concern
// an app that has just been ordered. The page itself stays open.
TEST_F(APPAuthorizeAndPayTest, AnOrderElsewhereClosesThePendingConfirmationAndSendsNothing) {
    const auto page = openAuthorisation("123");
    ASSERT_TRUE(driver->tap(page->appauthorityButton()));
    ASSERT_TRUE(page->alert());
    AppCentreNotifications::postAddOrder();
    EXPECT_FALSE(driver->find<CommonAlertView>());
    EXPECT_FALSE(page->alert());
    // Lets a delayed request show itself before the absence of calls is checked.
    driver->advance(1);
    EXPECT_TRUE(calls("companyAppGrantNew").empty());
    EXPECT_EQ(top(), page);
}

// The gate keeps the first order unanswered while the second is confirmed, so both confirmations
// fall inside one outstanding request. With an immediate reply the page could already be closed at
// the second tap.
TEST_F(APPAuthorizeAndPayTest, TwoQuickConfirmationsSendOneOrder) {
    const auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("companyAppGrantNew", [gate](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted({{"result", "1"}, {"msg", "订购成功"}});
        reply.gate = gate;
        return reply;
    });
    const auto page = openAuthorisation("123");
    ASSERT_TRUE(driver->tap(page->appauthorityButton()));
    ASSERT_TRUE(driver->tapText("确定"));
    ASSERT_TRUE(driver->tap(page->appauthorityButton()));
    ASSERT_TRUE(driver->tapText("确定"));
    // Waits for at least one call; the exact count is checked after the reply has been handled.
    ASSERT_TRUE(waitForCalls("companyAppGrantNew", 1));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return top() == opener; }));
    EXPECT_EQ(calls("companyAppGrantNew").size(), 1u);
    EXPECT_EQ(addOrders, 1);
}

// An order belongs to the account, not to its page: the app's authorisation page opened anew while the first
// order is out sends no second one, and the accepted order is announced though the page that asked is gone.
TEST_F(APPAuthorizeAndPayTest, AnOrderOutlivesItsPageAndIsSentOnceForTheApp) {
    test::ReplyFence replies;
    const auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("companyAppGrantNew", [gate](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted({{"result", "1"}, {"msg", "订购成功"}});
        reply.gate = gate;
        return reply;
    });
    // Watches the first page without owning it, so its destruction can be observed.
    std::weak_ptr<APPAuthorizeViewController> closed;
    {
        // The inner block ends the test's own strong pointer; while it lived, the page could not
        // expire after the pop.
        const auto first = openAuthorisation("123");
        ASSERT_TRUE(driver->tap(first->appauthorityButton()));
        ASSERT_TRUE(driver->tapText("确定"));
        ASSERT_TRUE(waitForCalls("companyAppGrantNew", 1));
        closed = first;
        navigation->popViewController(false);
    }
    // The page must really be destroyed before the gate opens; otherwise the test would show a
    // hidden page handling its reply, not an order that outlives its page.
    ASSERT_TRUE(waitUntil([&] { return closed.expired(); }));

    const auto reopened = openAuthorisation("123");
    ASSERT_TRUE(driver->tap(reopened->appauthorityButton()));
    ASSERT_TRUE(driver->tapText("确定"));
    gate->open();
    // The counts below are about something that must not happen, so they are read after the
    // outstanding replies have been dealt with.
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_EQ(calls("companyAppGrantNew").size(), 1u) << "a second order of the app while the first was out";
    EXPECT_EQ(addOrders, 1);
    EXPECT_EQ(top(), reopened) << "the reply of the closed page took nothing of the new one's";

    // Replaces the gated handler. The expected total of two is the first order plus this one, the
    // confirmation in between having sent none.
    answer("companyAppGrantNew", {{"result", "1"}, {"msg", "订购成功"}});
    ASSERT_TRUE(driver->tap(reopened->appauthorityButton()));
    ASSERT_TRUE(driver->tapText("确定"));
    ASSERT_TRUE(waitForCalls("companyAppGrantNew", 2)) << "the app takes orders again once the first is over";
}

// Undoes the address step by step: percent escapes, then Base64, then Triple DES in CBC mode with
// the configured key and vector.
TEST_F(APPAuthorizeAndPayTest, ThePaymentAddressCarriesTheSixFieldsEncrypted) {
    const auto page = openPayment();
    EXPECT_TRUE(page->isPop);
    const std::string prefix = serverBaseUrl(ServerRole::TerminalGateway) + "/Tarnwell/api/pay/h5/app?extend=";
    ASSERT_EQ(page->url().rfind(prefix, 0), 0u) << page->url();
    std::string escaped = page->url().substr(prefix.size());
    std::string token;
    // For "%2B" the two digits after the sign are read as hexadecimal 2B, giving "+"; index moves
    // on by two and the loop adds one more, passing all three characters.
    for (std::size_t index = 0; index < escaped.size(); ++index) {
        if (escaped[index] == '%') {
            token += static_cast<char>(std::stoi(escaped.substr(index + 1, 2), nullptr, 16));
            index += 2;
        } else {
            token += escaped[index];
        }
    }
    EXPECT_EQ(escaped.find_first_of("+/="), std::string::npos) << "Base64 signs are escaped";
    const auto cipherText = os::base64Decode(token);
    ASSERT_TRUE(cipherText) << token;
    const auto crypto = Config::shared().crypto();
    const auto plain =
        cipher::tripleDesCbc(cipher::Direction::Decrypt, bytesOf(*cipherText), crypto.adsKey, crypto.iv);
    ASSERT_TRUE(plain);
    // The order is app id, service id, app type, user id, user type and name, joined by
    // underscores. The name keeps its space and its UTF-8 bytes.
    EXPECT_EQ(textOf(*plain), "8001_S-9_2_2002_3_口算 达人");
}

// The web page reports a finished payment by calling a script function. The notification and the
// pop are checked right after the call, so both must happen within it.
TEST_F(APPAuthorizeAndPayTest, OrderSuccessAnnouncesTheOrderAndLeaves) {
    const auto page = openPayment();
    ASSERT_TRUE(page->webView()->scriptContext()->hasFunction("order_success"));
    page->webView()->scriptContext()->call("order_success", {});
    EXPECT_EQ(addOrders, 1);
    EXPECT_EQ(top(), opener);
}

TEST_F(APPAuthorizeAndPayTest, GotoAuthOpensTheAuthorisationPageWithTheCode) {
    const auto page = openPayment();
    page->webView()->scriptContext()->call("gotoAuth", {"556677"});
    const auto authorisation = std::dynamic_pointer_cast<APPAuthorizeViewController>(top());
    ASSERT_TRUE(authorisation);
    EXPECT_EQ(authorisation->codeTextField()->text(), "556677");
    // Compares pointers: the authorisation page gets the payment page's own model object, not a
    // second parsing of it.
    EXPECT_EQ(authorisation->model, page->model());

    answer("companyAppGrantNew", {{"result", "0"}, {"msg", "推荐码无效"}});
    ASSERT_TRUE(driver->tap(authorisation->appauthorityButton()));
    ASSERT_TRUE(driver->tapText("确定"));
    // Two pages have to leave, the authorisation page and the payment page under it. Even a
    // refused order ends here.
    ASSERT_TRUE(waitUntil([&] { return top() == opener; })) << "back below the payment page";
    EXPECT_EQ(calls("companyAppGrantNew").front().field("recommend_code"), "556677");
    // The tip is put off by kTipDelay on this path, so the clock must pass that delay before the
    // text can be found.
    driver->advance(APPPayWebViewController::kTipDelay);
    EXPECT_TRUE(driver->findByText("推荐码无效"));
}

TEST_F(APPAuthorizeAndPayTest, ThePageFunctionsDoNotExistOnAnotherHostsPage) {
    const auto page = openPayment();
    page->webView()->clickLink({"http://pay.elsewhere.example/cashier"});
    // Passes the delay after which a loaded page is configured, so functions registered late would
    // be found as well.
    driver->advance(WebViewViewController::kConfigDelay);
    for (const char* name : {"order_success", "gotoAuth"}) {
        EXPECT_FALSE(page->webView()->scriptContext()->hasFunction(name)) << name;
        // Calling a missing function gives an empty result, and the checks below confirm that
        // neither the count nor the page stack moved.
        EXPECT_EQ(page->webView()->scriptContext()->call(name, {"1"}), std::nullopt);
    }
    EXPECT_EQ(addOrders, 0);
    EXPECT_EQ(top(), page);
}

}  // namespace
}  // namespace lumesca
