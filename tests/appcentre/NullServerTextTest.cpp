/*
 * Feeds the app centre replies whose texts are missing or null and checks what the user then sees.
 * One table-driven test takes five screens to a refused request and expects the same general
 * failure tip on each. Two further tests cover a null price and a null app address. The screens
 * run on the shared fixture's navigation stack and scripted gateway, and the tips are read from
 * the progress HUDs on screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AppCentreFixture.h"
#include "appcentre/APPAuthorizeViewController.h"
#include "appcentre/APPDetailViewController.h"
#include "appcentre/APPPayWebViewController.h"
#include "appcentre/AppListViewController.h"
#include "appcentre/AppModel.h"
#include "appcentre/ApplicationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/WebView.h"
#include "screens/WebViewViewController.h"

namespace lumesca {
namespace {

constexpr int kNullTextAppId = 7301;

// What the app centre shows when the server leaves a text out or sends it as null: nothing, never "<null>".
class NullServerTextTest : public test::AppCentreFixture {
  protected:
    void SetUp() override {
        AppCentreFixture::SetUp();
        logInAs("1");
    }
    // Goes through AppModel's own parser instead of setting members, so an absent or null field
    // reaches the model the way the parser leaves it.
    static std::shared_ptr<AppModel> appWith(nlohmann::json fields) {
        return AppModel::parsingWithArray(nlohmann::json::array({app(kNullTextAppId, std::move(fields))}))
            ->front();
    }
    // Describes the app as already ordered (inapp_mode 1 with order_mode 1), which the unsubscribe
    // case needs for the detail page to offer its cancel button.
    static nlohmann::json orderedVersion() {
        return app(
            kNullTextAppId,
            {{"serviceId", "4"}, {"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 1}, {"price_me", 4}});
    }
    std::shared_ptr<APPDetailViewController> openDetail(const std::shared_ptr<AppModel>& model) {
        auto page = ui::ClassRegistry::shared().create<APPDetailViewController>("APPDetailViewController");
        page->setModel(model);
        push(page);
        return page;
    }
    // The text of the tip on screen, once there is one.
    std::optional<std::string> tipText() const {
        // HUDs in other modes are passed over, so one that merely shows progress is not mistaken
        // for a tip. With no text HUD the result is empty, which lets callers wait on it.
        for (const auto& hud : driver->findAll<ui::ProgressHUD>()) {
            if (hud->mode() == ui::HUDMode::Text) {
                return hud->detailsLabelText();
            }
        }
        return std::nullopt;
    }
};

// Each screen is run with both forms of refusal, giving ten passes. The expected tip is "请求失败", as
// the server supplied no text of its own.
TEST_F(NullServerTextTest, ARefusalWithoutItsTextSaysTheRequestFailedOnEveryScreen) {
    struct Case {
        const char* screen;
        // Opens the screen and leads it to the refusal `refusal`.
        std::function<void(const nlohmann::json& refusal)> refuse;
    };
    const Case cases[] = {
        {"app detail",
         [&](const nlohmann::json& refusal) {
             answer("getAppDetails", refusal);
             openDetail(appWith({}));
         }},
        {"app list",
         [&](const nlohmann::json& refusal) {
             answer("getAllApps", refusal);
             auto list = ui::ClassRegistry::shared().create<AppListViewController>("AppListViewController");
             // With false and an empty list the screen is not in my-apps mode, so it asks
             // getAllApps and meets the refusal.
             list->initWithFromMyApps_Data(false, nlohmann::ordered_json());
             push(list);
         }},
        {"app-centre tab",
         [&](const nlohmann::json& refusal) {
             answer("getRollAds", {{"result", "1"}, {"data", nlohmann::json::array()}});
             answerWith("getMyApps", [refusal](const test::ServerCall& call) {
                 // Just the own-apps list is refused; the recommended list gets a good reply, so
                 // the tip can be traced to a single request.
                 return call.field("type") == "2" ? refusal : goodReply(apps(2));
             });
             push(ui::ClassRegistry::shared().create<ApplicationViewController>("ApplicationViewController"));
         }},
        {"unsubscribe",
         [&](const nlohmann::json& refusal) {
             // The details have to load properly first, or there would be no button to cancel
             // with. The refusal is then scripted for the next command, before the tap that leads
             // to it.
             answer("getAppDetails", goodReply(nlohmann::json::array({orderedVersion()})));
             const auto page = openDetail(appWith({{"inapp_mode", 1}}));
             ASSERT_TRUE(waitUntil([&] { return page->cancelBtn() != nullptr; }));
             answer("companyAppGrantNew", refusal);
             ASSERT_TRUE(driver->tap(page->cancelBtn()));
             ASSERT_TRUE(driver->tapText("确定"));
         }},
        {"authorisation",
         [&](const nlohmann::json& refusal) {
             // This plain screen marks where the user should end up: after the refusal both the
             // authorisation and the payment screen are gone and this one is on top.
             const auto below = ui::make<ui::ViewController>();
             push(below);
             const auto payment = APPPayWebViewController::initWithAppModel(appWith({{"inapp_mode", 1}}));
             push(payment);
             // Calls the function the payment page's script would call, which brings up the
             // authorisation screen without loading a real page.
             payment->webView()->scriptContext()->call("gotoAuth", {"556677"});
             const auto authorisation = std::dynamic_pointer_cast<APPAuthorizeViewController>(top());
             ASSERT_TRUE(authorisation);
             answer("companyAppGrantNew", refusal);
             ASSERT_TRUE(driver->tap(authorisation->appauthorityButton()));
             ASSERT_TRUE(driver->tapText("确定"));
             ASSERT_TRUE(waitUntil([&] { return top() == below; }));
             // The tip comes a set delay after the return to the screen below, so the manual clock
             // has to be moved on before it can be found.
             driver->advance(APPPayWebViewController::kTipDelay);
         }},
    };
    // The two forms differ in the JSON, one with no "msg" key and one with the key set to null,
    // and both must end in the same tip.
    const nlohmann::json refusals[] = {{{"result", "0"}}, {{"result", "0"}, {"msg", nullptr}}};
    for (const auto& c : cases) {
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(std::string(c.screen) + " " + refusal.dump());
            // An ASSERT that fails inside one of the lambdas leaves that lambda alone; the loop
            // carries on to the wait below.
            c.refuse(refusal);
            ASSERT_TRUE(waitUntil([&] { return tipText().has_value(); })) << driver->dump();
            EXPECT_EQ(tipText(), "请求失败");
            navigation->popToRootViewController(false);
            // tipText() would accept a tip left over from this pass, so the clock is moved on
            // before the next one starts.
            driver->advance(5);
        }
    }
}

TEST_F(NullServerTextTest, APaidAppWithoutAPriceShowsNoNullPrice) {
    // The null price comes from the server's details reply, while the model that opens the page
    // simply has no price set here.
    answer(
        "getAppDetails",
        goodReply(nlohmann::json::array({app(kNullTextAppId, {{"inapp_mode", 1}, {"price_me", nullptr}})})));
    const auto page = openDetail(appWith({{"inapp_mode", 1}}));
    ASSERT_TRUE(waitUntil([&] { return page->okBtn() != nullptr; }));
    // The unit is still shown by itself; what must not appear is the word for null in front of it.
    EXPECT_TRUE(driver->findByText("元/月"));
    EXPECT_FALSE(driver->findByText("<null>元/月"));
}

TEST_F(NullServerTextTest, ANullAppAddressOpensNoPageAtNull) {
    answer("getRollAds", {{"result", "1"}, {"data", nlohmann::json::array()}});
    answer("getMyApps", goodReply(apps(2)));
    answer("getAppURL", {{"result", "1"}, {"appurl", nullptr}});
    auto tab = ui::ClassRegistry::shared().create<ApplicationViewController>("ApplicationViewController");
    push(tab);
    // Requests the address directly instead of tapping a button, which leads straight to the reply
    // with the null "appurl".
    tab->requestURLWithAppID_Source_id_WithModel(std::to_string(kNullTextAppId), "2", appWith({}));
    ASSERT_TRUE(
        waitUntil([&] { return std::dynamic_pointer_cast<WebViewViewController>(top()) != nullptr; }));
    // The web page still opens, and the check is that its address is not text made out of the
    // null.
    EXPECT_EQ(std::dynamic_pointer_cast<WebViewViewController>(top())->url(), "");
}

}  // namespace
}  // namespace lumesca
