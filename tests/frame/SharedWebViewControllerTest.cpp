#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "campaigns/CampaignScreenEntry.h"
#include "campaigns/SharedTool.h"
#include "campaigns/SharedWebViewController.h"
#include "courseshop/CourseShopScreenEntry.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/RollAdsDataDTO.h"
#include "frame/AppDelegate.h"
#include "platform/img/JpegCodec.h"
#include "platform/net/RecordingTransport.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Image.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScriptContext.h"
#include "screens/VideoPlayerEntry.h"
#include "support/LoopbackApiServer.h"
#include "support/RealTimeWait.h"
#include "support/SandboxFixture.h"
#include "support/ScopedClassRegistration.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

constexpr const char* kBannerTestAdPage = "http://gateway.lumesca.example:8080/Tarnwell/ads/spring";

// The screens a banner page opens, standing in for the course shop, the campaigns and the video player.
class BannerPageTargetStandIn : public ui::ViewController,
                                public CourseShopScreenEntry,
                                public CampaignScreenEntry,
                                public VideoPlayerEntry {
  public:
    // Each entry point writes its call as one string, so a test can compare the whole hand-over,
    // arguments and order included.
    void initWithResId_type(const std::string& resId, const std::string& type) override {
        calls.push_back("initWithResId_type(" + resId + "," + type + ")");
    }
    void initWithEventType(const std::string& eventType) override {
        calls.push_back("initWithEventType(" + eventType + ")");
    }
    void presentFromViewController_withTitle_url(const std::shared_ptr<ui::ViewController>& presenter,
                                                 const std::optional<std::string>& title,
                                                 const std::string& url) override {
        calls.push_back("play(" + url + (title ? "," + *title : "") + ")");
        presentedFrom = presenter;
    }
    std::vector<std::string> calls;
    std::shared_ptr<ui::ViewController> presentedFrom;
};

// Splits a form-encoded body into fields: classid=0&url=a%2Fb gives classid as 0 and url as a/b.
// Only values are decoded, names are taken as they stand, and a repeated name keeps its last
// value.
std::map<std::string, std::string> sharedPageTestForm(const std::string& body) {
    std::map<std::string, std::string> fields;
    for (std::size_t start = 0; start < body.size();) {
        // When no & is left, find returns npos and min turns it into the body's length; start then
        // becomes one past the end and the loop stops. An empty body gives an empty map.
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
        std::string plain;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Needs two characters after the percent sign: in %2F, i is 0 and 0 + 2 < 3 holds, so
            // 2F becomes 47, a slash. A cut-off %2 fails the test and is copied as it is.
            if (value[i] == '%' && i + 2 < value.size()) {
                plain.push_back(static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                plain.push_back(value[i] == '+' ? ' ' : value[i]);
            }
        }
        // With no equals sign, substr(0, npos) takes the whole pair as the name, and the value is
        // empty.
        fields[pair.substr(0, equals)] = plain;
        start = end + 1;
    }
    return fields;
}

class SharedWebViewControllerTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "1001"}, {"userType", "3"}}));
        HttpConnctionManager::useTransportForTesting(gateway);
        // Runs for each request and reads shareReply at that moment, so a test can change the
        // answer between calls. An empty shareReply makes only the class share fail as
        // unreachable; other commands are accepted with result 1.
        gateway->setHandler([this](const net::HttpRequest& request) -> std::optional<net::HttpResponse> {
            const auto command = sharedPageTestForm(request.body)["commandtype"];
            if (command == "shareClassspace" && !shareReply) {
                return net::HttpResponse::failure(net::HttpErrorKind::Connection, "unreachable");
            }
            net::HttpResponse response{200};
            response.headers.set("Content-Type", "application/json;charset=UTF-8");
            response.body = test::encryptReply(
                (command == "shareClassspace" ? *shareReply : nlohmann::json{{"result", "1"}}).dump());
            return response;
        });
        ui::Application::shared().setDelegate(app);
        sdk::WeChatApi::shared().registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
        for (const char* name :
             {"KXCourseFreeViewController", "SingleCoachViewController", "LastTopicViewController",
              "KXMutiViewController", "DecipheringMainViewController", "EventVerifyViewController",
              "IJKPlayerController"}) {
            // The name is a pointer to a string literal, so the copy held by the factory stays
            // valid after the loop. The title set from it tells a test which class was asked for,
            // and made keeps the screens in the order they were created.
            registrations.push_back(std::make_unique<test::ScopedClassRegistration>(name, [this, name] {
                auto screen = ui::make<BannerPageTargetStandIn>();
                screen->setTitle(name);
                made.push_back(screen);
                return screen;
            }));
        }
        ad->adsId = "2800";
        ad->adsAction = kBannerTestAdPage;
        ad->adsTitle = "春季活动";
        ad->share_url = "http://gateway.lumesca.example:8080/Tarnwell/share/spring";
        ad->monitorParam = "0";
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so made would go before registrations, whose
        // factories write into it. Clearing them first, then unsetting the delegate and the
        // transport, drops shared state that refers to this fixture while the fixture is still
        // whole.
        registrations.clear();
        ui::Application::shared().setDelegate(nullptr);
        HttpConnctionManager::resetForTesting();
        UiFixture::TearDown();
    }

    std::shared_ptr<SharedWebViewController> open() {
        auto page = SharedWebViewController::initWithInfo(ad);
        navigation->pushViewController(page, false);
        driver.runPending();
        return page;
    }
    std::vector<std::map<std::string, std::string>> sent(const std::string& command) const {
        std::vector<std::map<std::string, std::string>> found;
        for (const auto& request : gateway->requests()) {
            auto fields = sharedPageTestForm(request.body);
            // Requests keep their recorded order, so index 1 is the second report and back() the
            // latest. A body with no commandtype yields an empty string here and matches no
            // command the tests ask for.
            if (fields["commandtype"] == command) {
                found.push_back(std::move(fields));
            }
        }
        return found;
    }
    void weChatAnswers(int code) {
        sdk::WeChatResponse response;
        response.errCode = code;
        // Answers the way WeChat does, by opening the app through a return URL that carries the
        // error code.
        ui::Application::shared().deliverOpenURL(sdk::WeChatApi::shared().returnURL(response));
    }
    // Runs the main loop until the tip shows (the replies are decoded off the main loop).
    bool waitForTip(const std::string& text) {
        return test::runMainLoopUntil([&] { return tipShows(text); });
    }
    bool tipShows(const std::string& text) const { return driver.findByText(text) != nullptr; }
    static bool hasPanel(SharedWebViewController& page) {
        const auto& subviews = page.view()->subviews();
        return std::any_of(subviews.begin(), subviews.end(), [](const auto& view) {
            return std::dynamic_pointer_cast<SharedView>(view) != nullptr;
        });
    }

    test::ScopedSandbox sandbox;
    test::ScopedSdkState sdk;
    std::shared_ptr<net::RecordingTransport> gateway = std::make_shared<net::RecordingTransport>();
    std::optional<nlohmann::json> shareReply = nlohmann::json{{"result", "1"}};
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::vector<std::unique_ptr<test::ScopedClassRegistration>> registrations;
    std::vector<std::shared_ptr<BannerPageTargetStandIn>> made;
    std::shared_ptr<RollAdsDataDTO> ad = std::make_shared<RollAdsDataDTO>();
    std::shared_ptr<ui::ViewController> home = ui::make<ui::ViewController>();
    // Members are built in declaration order: home must exist before navigation takes it as its
    // root, and navigation before the driver is given it.
    std::shared_ptr<ui::NavigationController> navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver{navigation};
};

TEST_F(SharedWebViewControllerTest, ThePanelSitsBelowThePageUnlessTheAdForbidsSharing) {
    const auto page = open();
    EXPECT_EQ(page->title(), "春季活动");
    EXPECT_FALSE(page->isSaveCache);
    const auto panel = page->sharedView();
    // The panel ends at 617 + 50 = 667, and the page above it at 64 + 553 = 617, so the two meet
    // without overlap.
    EXPECT_EQ(panel->frame(), (ui::Rect{0, 617, 375, 50}));
    // The panel's ground is its picture repeated as a pattern, not one picture stretched over it.
    ASSERT_TRUE(panel->backgroundPattern());
    EXPECT_EQ(panel->backgroundPattern()->name(), "sharebgview");
    EXPECT_TRUE(panel->backgroundPattern()->hasBitmap());
    EXPECT_EQ(page->webView()->frame(), (ui::Rect{0, 64, 375, 553}));
    const auto label = std::dynamic_pointer_cast<ui::Label>(driver.findByText("分享: "));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame(), (ui::Rect{20, 10, 50, 30}));
    EXPECT_EQ(label->textColor(), ui::Color::hex("#6D726E"));
    const std::vector<std::string> images{"weixin", "weixin_friend", "qq", "qq_zone"};
    for (int index = 0; index < 4; ++index) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(panel->viewWithTag(1000 + index));
        ASSERT_TRUE(button) << index;
        // Buttons start at x 90 and step by 58, giving 90, 148, 206 and 264; each is 38 wide,
        // which leaves 20 between them. Tags 1000 to 1003 follow the order of the images, and the
        // later tests tap by these tags.
        EXPECT_EQ(button->frame(), (ui::Rect{90.0 + 58 * index, 5, 38, 38}));
        EXPECT_EQ(button->currentImage()->name(), images[static_cast<std::size_t>(index)]);
    }

    navigation->popViewController(false);
    // The value -1 forbids sharing, and the page takes over the panel's 50 points: 553 + 50 = 603.
    // The change is made before open(), so it is a new page that shows it.
    ad->iscut_screen = "-1";
    const auto closed = open();
    EXPECT_EQ(closed->webView()->frame(), (ui::Rect{0, 64, 375, 603}));
    EXPECT_FALSE(hasPanel(*closed));

    navigation->popViewController(false);
    const auto event = SharedWebViewController::initWithUrl_isNeedUserInfo(kBannerTestAdPage, true);
    navigation->pushViewController(event, false);
    EXPECT_FALSE(hasPanel(*event)) << "a page without an advertisement has no panel";
    EXPECT_EQ(event->webView()->frame().size.height, 603);
    EXPECT_EQ(event->webView()->loads().at(0).request.method, "POST");
}

TEST_F(SharedWebViewControllerTest, TheAdsMonitorParamChoosesTheSignedPost) {
    // Of these values only 1 selects the POST; an empty one behaves like 0.
    for (const auto& [monitor, method] :
         std::vector<std::pair<std::string, std::string>>{{"1", "POST"}, {"0", "GET"}, {"", "GET"}}) {
        ad->monitorParam = monitor;
        const auto page = open();
        const auto& request = page->webView()->loads().at(0).request;
        EXPECT_EQ(request.method, method) << monitor;
        EXPECT_EQ(request.url, kBannerTestAdPage);
        // Compares two conditions, so it fails both when a POST lacks the extend= body and when a
        // GET carries one.
        EXPECT_EQ(method == "POST", request.body.starts_with("extend=")) << monitor;
        navigation->popViewController(false);
    }
}

TEST_F(SharedWebViewControllerTest, AShareToWeChatEarnsItsRewardWhenTakenAndCountsForTheClassWhenItWentOut) {
    const auto page = open();
    ASSERT_TRUE(driver.tap(page->sharedView()->viewWithTag(1000)));
    driver.runPending();
    ASSERT_EQ(sdk::WeChatApi::shared().sentRequests().size(), 1u);
    EXPECT_EQ(
        std::get<sdk::WeChatWebPageObject>(sdk::WeChatApi::shared().sentRequests()[0].message.mediaObject)
            .webpageUrl,
        ad->share_url);

    // The server credits the campaign share on this report, sent as soon as WeChat takes the share.
    ASSERT_EQ(sent("saveTurntableShare").size(), 1u);
    EXPECT_EQ(sent("saveTurntableShare")[0].at("type"), "wx");
    // A cancelled share keeps the reward report already sent, shows a tip and sends no class
    // report.
    weChatAnswers(sdk::kWeChatErrorUserCancel);
    EXPECT_TRUE(tipShows("发送结果:用户点击取消并返回"));
    EXPECT_TRUE(sent("shareClassspace").empty());

    driver.advance(5);
    ASSERT_TRUE(driver.tap(page->sharedView()->viewWithTag(1001)));
    driver.runPending();
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().scene, sdk::WeChatScene::Timeline);
    weChatAnswers(sdk::kWeChatSuccess);
    const auto reports = sent("shareClassspace");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].at("classid"), "0");
    EXPECT_TRUE(reports[0].at("url").ends_with("/otherRedbag?userId=1001")) << reports[0].at("url");
    ASSERT_EQ(sent("saveTurntableShare").size(), 2u);
    EXPECT_EQ(sent("saveTurntableShare")[1].at("type"), "wx_friend");
    EXPECT_FALSE(tipShows("发送结果:成功")) << "a share that went out shows nothing";
}

TEST_F(SharedWebViewControllerTest, ASharedToQQIsNotReportedAsAClassShareAndAMissingQQSaysSo) {
    const auto page = open();
    ASSERT_TRUE(driver.tap(page->sharedView()->viewWithTag(1002)));
    driver.runPending();
    ASSERT_EQ(sdk::QQApi::shared().sends().size(), 1u);
    EXPECT_EQ(sent("saveTurntableShare").size(), 1u) << "QQ took it, which is all the app learns";
    EXPECT_TRUE(sent("shareClassspace").empty());

    sdk::QQApi::shared().setQQInstalled(false);
    ASSERT_TRUE(driver.tap(page->sharedView()->viewWithTag(1003)));
    driver.runPending();
    EXPECT_TRUE(tipShows("未安装手Q"));
    EXPECT_EQ(sent("saveTurntableShare").size(), 1u);
}

TEST_F(SharedWebViewControllerTest, ACutScreenAdSharesAPictureOfThePageAsShown) {
    ad->iscut_screen = "1";
    const auto page = open();
    // Type 0 goes to WeChat, as the first button does, but with iscut_screen at 1 the message
    // carries an image object instead of a web page.
    page->sharedClickedWithType(0);
    driver.runPending();
    const auto& message = sdk::WeChatApi::shared().sentRequests().at(0).message;
    const auto& data = std::get<sdk::WeChatImageObject>(message.mediaObject).imageData;
    const auto picture =
        img::decodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    ASSERT_TRUE(picture);
    // At a scale of 2 the 375 by 553 page gives 375 * 2 = 750 and 553 * 2 = 1106 pixels, so the
    // panel's 50 points are not in the picture.
    EXPECT_EQ(picture->width(), 750);
    EXPECT_EQ(picture->height(), 1106) << "the page above the panel, at the screen's scale";
}

TEST_F(SharedWebViewControllerTest, TheClassShareReportTrimsTheChatCodeAndShowsWhatTheServerRefuses) {
    const auto page = open();
    struct Case {
        std::string classId;
        std::optional<nlohmann::json> reply;
        std::string sentId;
        std::optional<std::string> tip;
    };
    // 10345678 is sent as 5678, its first four characters dropped, while 1034 goes unchanged. A
    // ret of 0 counts as accepted just as a result of 1 does. The last row has no reply, so the
    // transport fails and the network tip is expected.
    const std::vector<Case> cases{
        {"0", nlohmann::json{{"result", "1"}}, "0", std::nullopt},
        {"1034", nlohmann::json{{"ret", "0"}}, "1034", std::nullopt},
        {"10345678", nlohmann::json{{"result", "1"}}, "5678", std::nullopt},
        {"0", nlohmann::json{{"result", "0"}, {"msg", "活动已结束"}}, "0", "活动已结束"},
        {"0", std::nullopt, "0", "网络异常"},
    };
    std::vector<std::string> tips;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classId);
        shareReply = c.reply;
        page->shareToClass(c.classId);
        EXPECT_EQ(sent("shareClassspace").back().at("classid"), c.sentId);
        if (c.tip) {
            tips.push_back(*c.tip);
        }
    }
    // The clock stands still, so every tip shown is still there once the last reply has come back.
    ASSERT_TRUE(waitForTip("网络异常"));
    ASSERT_TRUE(waitForTip("活动已结束"));
    std::vector<std::string> shown;
    // Tips are collected from the HUDs on the page and both lists sorted, so the order in which
    // replies finish does not matter. Equality then also catches an extra tip raised by an
    // accepted reply.
    for (const auto& hud : ui::ProgressHUD::allForView(page->view())) {
        shown.push_back(hud->detailsLabelText());
    }
    std::sort(shown.begin(), shown.end());
    std::sort(tips.begin(), tips.end());
    EXPECT_EQ(shown, tips) << "accepted replies show nothing";
}

TEST_F(SharedWebViewControllerTest, TheBridgeOpensTheCourseShopAndCampaignScreens) {
    struct Case {
        std::string function;
        std::string argument;
        std::string opened;
        std::vector<std::string> handed;
    };
    // An empty handed list means the screen is opened with no recorded set-up call. Como passes
    // its argument on with the type 4, and setUserPhone hands over the event type 1.
    const std::vector<Case> cases{
        {"downloadFree", "", "KXCourseFreeViewController", {}},
        {"subjectFile", "", "SingleCoachViewController", {}},
        {"lastClass", "", "LastTopicViewController", {}},
        {"Deciphering", "", "DecipheringMainViewController", {}},
        {"Como", "77", "KXMutiViewController", {"initWithResId_type(77,4)"}},
        {"setUserPhone", "", "EventVerifyViewController", {"initWithEventType(1)"}},
    };
    const auto page = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        made.clear();
        page->webView()->scriptContext()->call(c.function, {c.argument});
        driver.advance(1);
        EXPECT_EQ(navigation->topViewController()->title(), c.opened);
        EXPECT_EQ(made.at(0)->calls, c.handed);
        navigation->popToViewController(page, false);
    }

    made.clear();
    page->webView()->scriptContext()->call("play", {"http://video.example/a.mp4"});
    EXPECT_TRUE(made.empty()) << "the player waits for the main queue";
    driver.runPending();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->calls, std::vector<std::string>{"play(http://video.example/a.mp4)"});
    EXPECT_EQ(made[0]->presentedFrom, page);

    page->webView()->scriptContext()->call("expTips", {"领取成功"});
    EXPECT_TRUE(tipShows("领取成功"));
}

TEST_F(SharedWebViewControllerTest, OnlyWebLinksAreOpenedOutsideAndForeignPagesGetNoBridge) {
    // The system agrees to open anything, so a link that stays closed was turned down by the app
    // itself.
    os::URLOpener::shared().setCanOpenRule([](std::string_view) { return true; });
    const auto page = open();
    // Upper-case HTTPS counts as a web link, so the case of the scheme must not matter; the other
    // schemes listed and the empty link open nothing.
    const std::vector<std::pair<std::string, bool>> links{
        {"http://files.example/a.pdf", true},
        {"HTTPS://files.example/b.doc", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tel:10086", false},
        {"itms-services://?action=download-manifest&url=x", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& [link, opens] : links) {
        for (const char* function : {"goFileDown", "down_file"}) {
            page->webView()->scriptContext()->call(function, {link});
            if (opens) {
                // Each web link is expected twice, once per function, in call order: four entries
                // in all.
                expected.push_back(link);
            }
        }
    }
    EXPECT_EQ(os::URLOpener::shared().openedURLs(), expected);

    page->webView()->clickLink({"http://ads.partner.example/landing"});
    // The clock moves by the page's configuration delay before the check, so functions added to
    // the foreign page within that time would show up too.
    driver.advance(WebViewViewController::kConfigDelay);
    for (const char* function : {"goFileDown", "down_file", "play", "Como", "setUserPhone", "expTips"}) {
        EXPECT_FALSE(page->webView()->scriptContext()->hasFunction(function)) << function;
    }
}

}  // namespace
}  // namespace lumesca
