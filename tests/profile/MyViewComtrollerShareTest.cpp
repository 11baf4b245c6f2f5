/*
 * Checks sharing from the profile tab: what is sent to WeChat and QQ, how the thumbnail is sized,
 * and which alerts the results raise. SetUp logs a teacher in, installs an app delegate, registers
 * with WeChat and opens the share sheet, so a test can tap a target straight away. Sent requests
 * are read back from the shared API objects. WeChat's answers come in as a URL delivered to the
 * application, which ends in an alert on the tab.
 */
#include <gtest/gtest.h>

#include <random>

#include "ProfileScreenFixture.h"
#include "foundation/Config.h"
#include "frame/AppDelegate.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "profile/Myitem.h"
#include "profile/MyViewComtroller.h"

namespace lumesca::test {
namespace {

// A noisy picture: its JPEG stays large at high quality.
std::string shareTestJpeg(int side, double quality) {
    // The fixed seed gives the same noise on each run, so the JPEG sizes that the thumbnail test
    // relies on do not vary between runs.
    img::Bitmap bitmap(side, side);
    std::mt19937 noise(7);
    for (auto& byte : bitmap.pixels()) {
        byte = static_cast<std::uint8_t>(noise());
    }
    const auto bytes = img::encodeJpeg(bitmap, quality);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Bytes that cannot be decoded give a bitmap of 0 by 0 instead of an empty optional, which lets
// the tests compare pictures directly.
img::Bitmap shareTestDecoded(const std::string& jpeg) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    return img::decodeJpeg(std::span<const std::uint8_t>(data, jpeg.size())).value_or(img::Bitmap(0, 0));
}

class MyViewComtrollerShareTest : public ProfileScreenFixture {
  protected:
    void SetUp() override {
        ProfileScreenFixture::SetUp();
        storeUser("1");
        // The delegate and the WeChat registration are in place before the tab is opened and the
        // first share is tapped. Tests compare this delegate's WXdelegate() with the tab after a
        // share.
        ui::Application::shared().setDelegate(app);
        sdk::WeChatApi::shared().registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
        tab = std::dynamic_pointer_cast<MyViewComtroller>(
            ui::ClassRegistry::shared().createController("MyViewComtroller"));
        ASSERT_TRUE(tab);
        show(tab);
        // Row 4004 brings up the share sheet. The target buttons that the tests look up by tag are
        // on it, so the sheet has to be there before a test body starts.
        ASSERT_TRUE(driver.tap(tab->rowWithTag(4004)));
        ASSERT_TRUE(tab->shareBtnView());
    }
    void TearDown() override {
        // The application object is shared between tests, so this test's delegate is taken off
        // before the fixture clears up.
        ui::Application::shared().setDelegate(nullptr);
        ProfileScreenFixture::TearDown();
    }

    // Gives null both when no alert is up and when the visible one is not an AlertView.
    std::shared_ptr<ui::AlertView> shownAlert() const {
        return std::dynamic_pointer_cast<ui::AlertView>(driver.visibleAlert());
    }

    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<MyViewComtroller> tab;
};

TEST_F(MyViewComtrollerShareTest, WeChatTargetsShareTheDownloadPageToTheirScene) {
    const std::pair<int, sdk::WeChatScene> targets[] = {{MyViewComtroller::kShareMomentsTag, sdk::WeChatScene::Timeline},
                                                        {MyViewComtroller::kShareWeChatTag, sdk::WeChatScene::Session}};
    for (const auto& [tag, scene] : targets) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(driver.tap(driver.findByTag(tag)));
        const auto& request = sdk::WeChatApi::shared().sentRequests().back();
        EXPECT_EQ(request.scene, scene);
        EXPECT_FALSE(request.bText);
        EXPECT_EQ(request.message.title, "CorvathLumesca");
        EXPECT_EQ(request.message.description, "Lumesca和你一起成长");
        // get_if gives null when the message carries another kind of media, so this also checks
        // that a web page was sent.
        const auto* page = std::get_if<sdk::WeChatWebPageObject>(&request.message.mediaObject);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->webpageUrl, Config::shared().downloadPage());
        EXPECT_FALSE(page->webpageUrl.empty());
        EXPECT_FALSE(request.message.thumbData.empty());
        EXPECT_LE(request.message.thumbData.size(), MyViewComtroller::kThumbnailMaxBytes);
        EXPECT_EQ(app->WXdelegate(), std::static_pointer_cast<sdk::WeChatDelegate>(tab));
    }
    // Sharing leaves the sheet up; only "取消" takes it away.
    EXPECT_TRUE(tab->shareBtnView()->superview());
    ASSERT_TRUE(driver.tapText("取消"));
    EXPECT_FALSE(tab->shareMaskView());
    EXPECT_FALSE(driver.findByTag(MyViewComtroller::kShareWeChatTag));
}

TEST_F(MyViewComtrollerShareTest, ALargeThumbnailSourceIsReencodedAndASmallOneKept) {
    std::string large;
    // The side grows by 40 pixels a round until the JPEG passes 32000 bytes, so the test need not
    // know how well the encoder packs noise.
    for (int side = 120; large.size() <= 32000; side += 40) {
        large = shareTestJpeg(side, 0.95);
    }
    const auto reencoded = MyViewComtroller::shareThumbnailFrom(large);
    ASSERT_TRUE(reencoded && reencoded->bitmap());
    // The quality is the limit divided by the source size: a source of 40000 bytes would be
    // encoded again at 32000 / 40000 = 0.8. The larger the source, the lower the quality.
    const auto expected = img::encodeJpeg(shareTestDecoded(large), 32000.0 / static_cast<double>(large.size()));
    ASSERT_TRUE(expected);
    EXPECT_EQ(*reencoded->bitmap(), shareTestDecoded(std::string(expected->begin(), expected->end())));

    // A picture of 40 by 40 stays under the limit, which the next line makes sure of. Its bitmap
    // must equal a plain decode, since a second encoding would change the pixels.
    const std::string small = shareTestJpeg(40, 0.9);
    ASSERT_LT(small.size(), 32000u);
    const auto kept = MyViewComtroller::shareThumbnailFrom(small);
    ASSERT_TRUE(kept && kept->bitmap());
    EXPECT_EQ(*kept->bitmap(), shareTestDecoded(small));
}

TEST_F(MyViewComtrollerShareTest, QQResultsAndWeChatAnswersAreShownAsAlerts) {
    sdk::QQApi::shared().setResult(sdk::kQQNotInstalled);
    ASSERT_TRUE(driver.tap(driver.findByTag(MyViewComtroller::kShareQQTag)));
    ASSERT_EQ(sdk::QQApi::shared().sends().size(), 1u);
    EXPECT_EQ(sdk::QQApi::shared().sends().back().target, sdk::QQTarget::QQ);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Error");
    EXPECT_EQ(alert->message(), "未安装手Q");
    // The alert is answered here, as the Qzone share below must be seen to raise none.
    ASSERT_TRUE(driver.answerAlert("取消"));

    // Clearing the set result lets the next send go through without an error.
    sdk::QQApi::shared().setResult(std::nullopt);
    ASSERT_TRUE(driver.tap(driver.findByTag(MyViewComtroller::kShareQzoneTag)));
    EXPECT_EQ(sdk::QQApi::shared().sends().back().target, sdk::QQTarget::QZone);
    const auto* news = std::get_if<sdk::QQNewsObject>(&sdk::QQApi::shared().sends().back().request.content);
    ASSERT_TRUE(news);
    EXPECT_EQ(news->url, Config::shared().downloadPage());
    EXPECT_FALSE(shownAlert());

    // A null message marks the code that must stay silent: success raises no alert.
    const std::pair<int, const char*> answers[] = {{sdk::kWeChatErrorUserCancel, "分享已取消"},
                                                   {sdk::kWeChatErrorAuthDeny, "授权失败"},
                                                   {sdk::kWeChatSuccess, nullptr}};
    for (const auto& [code, message] : answers) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(driver.tap(driver.findByTag(MyViewComtroller::kShareWeChatTag)));
        sdk::WeChatResponse response;
        response.errCode = code;
        // The answer goes the way a real one would, as a URL opened in the application, and not as
        // a direct call to the tab. Pending work then runs before the alert is looked for.
        ui::Application::shared().deliverOpenURL(sdk::WeChatApi::shared().returnURL(response));
        runPending();
        alert = shownAlert();
        if (!message) {
            EXPECT_FALSE(alert);
            continue;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "发送媒体消息结果");
        EXPECT_EQ(alert->message(), message);
        ASSERT_TRUE(driver.answerAlert("OK"));
    }

    sdk::WeChatRequest launch;
    launch.kind = sdk::WeChatRequest::Kind::Launch;
    // A launch request is handed straight to the tab, with no share before it.
    tab->onReq(launch);
    alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "从微信启动");
    EXPECT_EQ(alert->message(), "这是从微信启动的消息");
}

}  // namespace
}  // namespace lumesca::test
