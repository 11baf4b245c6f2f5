/*
 * Checks what a post hands to WeChat and QQ when it is shared, and what the person is told
 * afterwards. A test opens a post with its share sheet, taps a channel, and reads the requests
 * that the SDK objects recorded. Answers come back as alerts, which the tests read and dismiss.
 * The SDK objects are shared by the whole process, so results set on them and sends recorded there
 * carry over between posts in a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "CircleFixture.h"
#include "circles/PostDetailViewController.h"
#include "frame/AppDelegate.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Alert.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace lumesca {
namespace {

// Adds a real application delegate to the circle fixture, because the answer from WeChat reaches
// the post through a URL delivered to the application.
class PostShareTest : public test::CircleFixture {
  protected:
    void SetUp() override {
        CircleFixture::SetUp();
        // No comments are served; these tests wait for the post alone.
        circles.serve("getComments", 0, [](int) { return nlohmann::json::object(); });
        app = std::make_shared<AppDelegate>();
        sdk::WeChatApi::shared().registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
        ui::Application::shared().setDelegate(app);
    }
    void TearDown() override {
        // The application lets go of the delegate before the fixture drops its own reference, and
        // both happen before the base teardown.
        ui::Application::shared().setDelegate(nullptr);
        app.reset();
        CircleFixture::TearDown();
    }
    std::shared_ptr<PostDetailViewController> openSheet(nlohmann::json reply) {
        answer("getCardDetail", std::move(reply));
        auto detail = ui::make<PostDetailViewController>();
        detail->card_id = "card-9";
        show(detail);
        // The sheet is opened after the post has arrived, since the title and address to share
        // come from its reply.
        EXPECT_TRUE(waitUntil([&] { return detail->detailDict().has_value(); }));
        detail->shareButtonClicked();
        return detail;
    }
    // Index 0 is the WeChat chat, 1 is Moments and 2 is QQ. The result is null if the tag is
    // missing or is not a button's.
    std::shared_ptr<ui::Button> channel(PostDetailViewController& detail, int index) {
        return std::dynamic_pointer_cast<ui::Button>(
            detail.shareBtnView()->viewWithTag(PostDetailViewController::kFirstShareTag + index));
    }
    // Reading an alert also dismisses it through its first button, so the next call does not see
    // the same one; "none" means that no alert was up.
    std::string takeAlert() {
        const auto alert = std::dynamic_pointer_cast<ui::AlertView>(driver->visibleAlert());
        if (!alert) {
            return "none";
        }
        const std::string shown = alert->title() + "/" + alert->message();
        alert->pressButton(0);
        return shown;
    }
    std::shared_ptr<AppDelegate> app;
};

const nlohmann::json kSharedPost = {{"result", "1"}, {"name", "周末去哪儿"}, {"address", "http://share.example/c/9"}};

TEST_F(PostShareTest, WeChatChatAndMomentsGetThePostsPageAndTheSheetStays) {
    auto detail = openSheet(kSharedPost);
    ASSERT_TRUE(detail->shareBtnView());
    EXPECT_EQ(detail->QQauth()->appId(), "1100739846");
    for (int index : {0, 1}) {
        ASSERT_TRUE(driver->tap(channel(*detail, index))) << driver->dump();
    }
    const auto& sent = sdk::WeChatApi::shared().sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].scene, sdk::WeChatScene::Session);
    EXPECT_EQ(sent[1].scene, sdk::WeChatScene::Timeline);
    EXPECT_EQ(sent[0].message.title, "周末去哪儿");
    // The post's name serves as both title and description.
    EXPECT_EQ(sent[0].message.description, "周末去哪儿");
    EXPECT_EQ(std::get<sdk::WeChatWebPageObject>(sent[0].message.mediaObject).webpageUrl, "http://share.example/c/9");
    EXPECT_TRUE(detail->shareBtnView()->superview()) << "the sheet stays until cancelled";
    ASSERT_TRUE(driver->tapText("取消"));
    EXPECT_FALSE(detail->shareBtnView());

    // Back from WeChat with the share cancelled, the post hears it.
    sdk::WeChatResponse cancelled;
    // The cancelled answer travels as it would from WeChat: packed into a return URL, opened by
    // the application, then turned into an alert.
    cancelled.errCode = sdk::kWeChatErrorUserCancel;
    ASSERT_TRUE(ui::Application::shared().deliverOpenURL(sdk::WeChatApi::shared().returnURL(cancelled)));
    driver->runPending();
    EXPECT_EQ(takeAlert(), "发送媒体消息结果/分享已取消");
}

TEST_F(PostShareTest, QQAnswersBecomeAlertsAndAPostWithoutAddressIsNotSent) {
    struct Case {
        sdk::QQSendResult result;
        const char* message;
    };
    // A null message marks the case where QQ accepts the share and no alert may appear.
    for (const auto& [result, message] : {Case{sdk::kQQNotInstalled, "未安装手Q"}, Case{sdk::kQQSent, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(result));
        sdk::QQApi::shared().setResult(result);
        auto detail = openSheet(kSharedPost);
        ASSERT_TRUE(driver->tap(channel(*detail, 2)));
        EXPECT_EQ(takeAlert(), message ? std::string("Error/") + message : "none");
        navigation->popToRootViewController(false);
        driver->runPending();
    }
    // A copy kept in a variable, because the news object below is a reference into it.
    const auto sends = sdk::QQApi::shared().sends();
    ASSERT_FALSE(sends.empty());
    const auto& news = std::get<sdk::QQNewsObject>(sends.back().request.content);
    EXPECT_EQ(news.url, "http://share.example/c/9");
    // The shared post has no pictures, so the preview address is empty.
    EXPECT_EQ(news.previewImageURL, "");

    const auto before = sdk::QQApi::shared().sends().size();
    // QQ is still set to accept from the last case above, so the failure tip and the unchanged
    // count come from the missing address.
    auto detail = openSheet({{"result", "1"}, {"name", "无地址"}});
    ASSERT_TRUE(driver->tap(channel(*detail, 2)));
    EXPECT_TRUE(tipShown("分享失败"));
    EXPECT_EQ(sdk::QQApi::shared().sends().size(), before);
}

}  // namespace
}  // namespace lumesca
