/*
 * Drives the detail page through its share flow and checks what the WeChat and QQ layers receive
 * and what the user is shown. The helpers fill the page's fields, push it and move the clock past
 * the configuration delay, after which the script function can be looked for. Calling that
 * function from the page's script context opens the share panel, and a tap on a tagged button
 * sends the share. The tests then read the recorded requests, the alerts and the panel views,
 * which hold the outcome of each step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CityFixture.h"
#include "api/ApiEndpoints.h"
#include "city/CityChannel.h"
#include "city/LocalCityDetailView.h"
#include "frame/AppDelegate.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScriptContext.h"

namespace lumesca {
namespace {

using nlohmann::json;

class LocalCityDetailViewTest : public test::CityFixture {
  protected:
    // The fields are filled in before the push so that the page has its address and record when it
    // comes on screen. The default record carries id 5, the same item that appAddress() points to.
    std::shared_ptr<LocalCityDetailView> openItem(const std::string& address, json record = {{"id", 5}, {"name", "春季运动会"}}) {
        auto page = ui::make<LocalCityDetailView>();
        page->detailUrl = address;
        page->detailDict = std::move(record);
        page->detailType = CityChannel::kActivityType;
        push(page);
        driver->advance(LocalCityDetailView::kConfigDelay);
        return page;
    }
    // An ad page gets no detailDict, so there is no record to take a share name from; its title
    // comes from detailType.
    std::shared_ptr<LocalCityDetailView> openAd() {
        auto page = ui::make<LocalCityDetailView>();
        page->detailUrl = ApiEndpoints::gatewayHost("Tarnwell/ads/9");
        page->isAds = true;
        page->detailType = "开学季";
        push(page);
        driver->advance(LocalCityDetailView::kConfigDelay);
        return page;
    }
    // True means the call gave back a value, not that the panel opened. Callers that need the
    // panel look at shareBtnView() or tap one of its buttons.
    static bool pageCallsShare(const LocalCityDetailView& page) {
        return page.webView()->scriptContext()->call(LocalCityDetailView::kScriptFunction, {}).has_value();
    }
    bool pressShare(int tag) {
        return driver->tap(driver->findByTag(tag));
    }
    static std::string appAddress() { return CityChannel::detailUrl(CityChannel::DetailKind::Activity, "5"); }
};

TEST_F(LocalCityDetailViewTest, TheShareBridgeAnswersOnlyTheAppsOwnPages) {
    const auto page = openItem(appAddress());
    EXPECT_EQ(page->title(), "活动详情");
    ASSERT_TRUE(page->webView()->scriptContext()->hasFunction(LocalCityDetailView::kScriptFunction));
    pageCallsShare(*page);
    ASSERT_TRUE(page->shareBtnView());
    const auto cancel = std::dynamic_pointer_cast<ui::Button>(driver->findByText("取消"));
    ASSERT_TRUE(cancel && cancel->backgroundColor());
    EXPECT_EQ(*cancel->backgroundColor(), ui::Color::rgb(243, 246, 246)) << "a pale grey button";
    driver->tap(cancel);
    EXPECT_FALSE(page->shareBtnView());
    EXPECT_FALSE(page->shareMaskView());

    // The page moves to another host: the function put in before refuses, and none is put in again.
    const auto before = page->webView()->scriptContext();
    // The old script context was kept before this click, so its function can still be called once
    // the page has left the app's address.
    page->webView()->clickLink({"http://elsewhere.test/phish"});
    // No value and an empty string both pass here; what matters is that the old function hands
    // nothing back.
    EXPECT_FALSE(before->call(LocalCityDetailView::kScriptFunction, {}).value_or("").size());
    driver->advance(LocalCityDetailView::kConfigDelay);
    EXPECT_FALSE(page->webView()->scriptContext()->hasFunction(LocalCityDetailView::kScriptFunction));
    // Called once more after the delay, so that the finished set-up of the new page has not made
    // the old function work again.
    before->call(LocalCityDetailView::kScriptFunction, {});
    EXPECT_FALSE(page->shareBtnView());

    const auto other = openItem("http://elsewhere.test/start");
    EXPECT_FALSE(other->webView()->scriptContext()->hasFunction(LocalCityDetailView::kScriptFunction));
}

TEST_F(LocalCityDetailViewTest, WeChatSharesTheItemAsALinkAndARefusalKeepsThePanel) {
    const auto page = openItem(appAddress());
    pageCallsShare(*page);
    ASSERT_TRUE(pressShare(LocalCityDetailView::kMomentsTag));
    const auto& sent = sdk::WeChatApi::shared().sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].scene, sdk::WeChatScene::Timeline);
    EXPECT_FALSE(sent[0].bText);
    EXPECT_EQ(sent[0].message.title, "春季运动会");
    EXPECT_EQ(sent[0].message.description, "春季运动会");
    // The thumbnail must exist and still fit the 30000 limit, so both ends are checked.
    EXPECT_LE(sent[0].message.thumbData.size(), 30000u);
    EXPECT_FALSE(sent[0].message.thumbData.empty());
    EXPECT_EQ(std::get<sdk::WeChatWebPageObject>(sent[0].message.mediaObject).webpageUrl, appAddress());
    // Sharing leaves this page registered as the app's WXdelegate.
    EXPECT_EQ(app->WXdelegate(), page);

    // The tap still lands when WeChat is reported as not installed, but the request count stays at
    // 1 and the panel remains open for another choice.
    sdk::WeChatApi::shared().setWeChatInstalled(false);
    ASSERT_TRUE(pressShare(LocalCityDetailView::kWeChatTag));
    EXPECT_TRUE(driver->findByText("分享失败"));
    EXPECT_TRUE(page->shareBtnView());
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().size(), 1u);
}

TEST_F(LocalCityDetailViewTest, WeChatsAnswersShowAsAlerts) {
    const auto page = openItem(appAddress());
    pageCallsShare(*page);
    ASSERT_TRUE(pressShare(LocalCityDetailView::kWeChatTag));
    // Each expected string is the alert's title and text joined by a slash; "none" for code 0
    // means that a successful share raises no alert.
    const std::vector<std::pair<int, std::string>> answers{
        {-1, "发送媒体消息结果/分享失败，请稍后再试"}, {-2, "发送媒体消息结果/分享已取消"},
        {-3, "发送媒体消息结果/发送失败"},           {-4, "发送媒体消息结果/授权失败"},
        {-5, "发送媒体消息结果/微信不支持"},         {0, "none"},
    };
    for (const auto& [code, shown] : answers) {
        ASSERT_TRUE(weChatAnswers(code));
        EXPECT_EQ(takeAlert(), shown) << code;
    }
    // A launch from WeChat arrives as a request rather than as an answer to a share, so it is
    // delivered through the application's open-URL path.
    sdk::WeChatRequest launch;
    launch.kind = sdk::WeChatRequest::Kind::Launch;
    ASSERT_TRUE(ui::Application::shared().deliverOpenURL(sdk::WeChatApi::shared().returnURL(launch)));
    EXPECT_EQ(takeAlert(), "从微信启动/这是从微信启动的消息");
}

TEST_F(LocalCityDetailViewTest, QQSharesNeedANameAndShowQQsRefusals) {
    const auto page = openItem(appAddress());
    pageCallsShare(*page);
    ASSERT_TRUE(pressShare(LocalCityDetailView::kQQTag));
    ASSERT_EQ(sdk::QQApi::shared().sends().size(), 1u);
    const auto& news = std::get<sdk::QQNewsObject>(sdk::QQApi::shared().sends()[0].request.content);
    EXPECT_EQ(news.url, appAddress());
    EXPECT_EQ(news.title, "春季运动会");
    EXPECT_EQ(takeAlert(), "none");
    // A refused send is still recorded, which is why the count below is 2: one accepted, one
    // refused, and none from the nameless ad.
    sdk::QQApi::shared().setResult(sdk::kQQNotInstalled);
    ASSERT_TRUE(pressShare(LocalCityDetailView::kQQTag));
    EXPECT_EQ(takeAlert(), "Error/未安装手Q");

    const auto ad = openAd();
    EXPECT_EQ(ad->title(), "开学季");
    pageCallsShare(*ad);
    ASSERT_TRUE(pressShare(LocalCityDetailView::kQQTag));
    EXPECT_TRUE(driver->findByText("分享失败"));
    EXPECT_EQ(sdk::QQApi::shared().sends().size(), 2u);
    driver->advance(1.5);
    ASSERT_TRUE(pressShare(LocalCityDetailView::kWeChatTag));
    // WeChat, unlike QQ, lets the nameless ad through and sends it with an empty title.
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().message.title, "");
}

}  // namespace
}  // namespace lumesca
