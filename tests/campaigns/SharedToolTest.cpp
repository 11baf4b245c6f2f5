/*
 * Checks SharedTool, which shares a campaign link or a picture of a page to WeChat or QQ. Each
 * share first settles its thumbnail, then hands the request to the chosen app, and once that app
 * takes it, sends a saveTurntableShare report if the share id is a rewarded one. WeChat's answer
 * comes back later as an opened URL, passes through the app delegate to the tool, and yields a
 * text on failure but no further report. Two recording transports, one for pictures and one for
 * the gateway, replace the network, and the tests read their requests along with those the two
 * SDKs kept.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HttpConnctionManager.h"
#include "campaigns/SharedTool.h"
#include "foundation/LoginUserUtil.h"
#include "frame/AppDelegate.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Application.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

constexpr const char* kSharedToolTestIcon = "http://cdn.example/icon.jpg";

// Keeps every answer code in order of arrival, so a test can tell an answer that reached the
// delegate from one that only produced a text.
class SharedToolListener : public SharedToolDelegate {
  public:
    void shareToWeixinResult(const sdk::WeChatResponse& response) override {
        codes.push_back(response.errCode);
    }
    std::vector<int> codes;
};

// Makes a square JPEG whose size in bytes depends on noisy: a flat colour compresses to very
// little, while the scattered shades compress badly and can exceed the thumbnail limit.
std::string sharedToolTestJpeg(int side, bool noisy) {
    img::Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The remainder keeps the shade within 0 to 250, so it fits a byte. For x = 1, y = 0
            // it is 7919 % 251 = 138, and green becomes 255 - 138 = 117.
            const auto shade = static_cast<std::uint8_t>(noisy ? (x * 7919 + y * 104729) % 251 : 120);
            bitmap.set(x, y, {shade, static_cast<std::uint8_t>(255 - shade), 40, 255});
        }
    }
    const auto jpeg = img::encodeJpeg(bitmap, 1.0);
    return std::string(jpeg->begin(), jpeg->end());
}

// Undoes form encoding: "a+b%21" becomes "a b!". The two characters after a percent sign are
// expected to be hex digits, as std::stoi throws when it can convert nothing.
std::string sharedToolTestUnescape(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign with fewer than two characters behind it is copied as it stands, which
        // also keeps substr from yielding a short code.
        if (text[i] == '%' && i + 2 < text.size()) {
            plain.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            plain.push_back(text[i] == '+' ? ' ' : text[i]);
        }
    }
    return plain;
}

// Splits at & and = before unescaping, so an encoded & or = inside a value survives. A pair
// without = is skipped, and a repeated name keeps its last value.
std::map<std::string, std::string> sharedToolTestForm(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start < body.size()) {
        // On the last pair find returns npos, and the minimum turns that into the body's length.
        // For "a=1&b=2" the ends are 3 and 7, and start then becomes 8, which stops the loop.
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos) {
            fields[sharedToolTestUnescape(pair.substr(0, equals))] =
                sharedToolTestUnescape(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return fields;
}

// Wires a SharedTool to a real AppDelegate and to transports under the test's control. The
// defaults describe a link share that succeeds and is reported, and each test changes only what it
// is about.
class SharedToolTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        HttpConnctionManager::useTransportForTesting(gateway);
        // The reports take their user_id from this stored login.
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "1001"}, {"userType", "1"}}));
        ui::Application::shared().setDelegate(app);
        sdk::WeChatApi::shared().registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
        sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(pictures));
        // Looks the address up when the request arrives, so a test may add to icons after SetUp.
        // An address not in the map gets a 404.
        pictures->setHandler([this](const net::HttpRequest& request) -> std::optional<net::HttpResponse> {
            const auto found = icons.find(request.url);
            if (found == icons.end()) {
                return net::HttpResponse{404};
            }
            net::HttpResponse response{200};
            response.body = found->second;
            return response;
        });
        // The gateway's reply has no body; these tests look only at what was sent to it.
        gateway->setHandler([](const net::HttpRequest&) -> std::optional<net::HttpResponse> {
            return net::HttpResponse{200};
        });
        tool->delegate = listener;
        tool->title = "开学季活动";
        tool->iconUrl = kSharedToolTestIcon;
        tool->sharedUrl = "http://gateway.lumesca.example:8080/Tarnwell/share/2800";
        // One of the rewarded ids, without which no share in these tests would be reported.
        tool->shareId = "2800";
        icons[kSharedToolTestIcon] = smallIcon;
    }
    void TearDown() override {
        // The application's delegate and the gateway transport are shared by the whole process, so
        // both are undone here before they can reach the next test.
        ui::Application::shared().setDelegate(nullptr);
        HttpConnctionManager::resetForTesting();
        UiFixture::TearDown();
    }

    // Shares and lets the thumbnail arrive.
    void share(std::int64_t type) {
        // The type is set before the call because shareHandle fixes its settings at that moment.
        tool->sharedType = type;
        tool->shareHandle([this](const std::string& text) { texts.push_back(text); });
        runPending();
    }
    // WeChat comes back to the app with this answer.
    void weChatAnswers(int code) {
        sdk::WeChatResponse response;
        response.errCode = code;
        // The answer takes the route of a real return to the app, as a URL given to the
        // application, so the app delegate's forwarding is tested too.
        ui::Application::shared().deliverOpenURL(sdk::WeChatApi::shared().returnURL(response));
    }
    // The share-back reports sent so far, each as its form fields.
    std::vector<std::map<std::string, std::string>> reports() const {
        std::vector<std::map<std::string, std::string>> found;
        for (const auto& request : gateway->requests()) {
            auto fields = sharedToolTestForm(request.body);
            // Indexing adds an empty commandtype to a request that lacks one, so that request is
            // passed over instead of throwing as at() would.
            if (fields["commandtype"] == "saveTurntableShare") {
                found.push_back(std::move(fields));
            }
        }
        return found;
    }
    static std::string resourceThumbnail() {
        return os::readFile(*os::Bundle::main().resourcePath("headPic", "jpg")).value_or("");
    }

    // Declared first, so the sandbox and the SDK state are set up before the members below and
    // torn down after them.
    test::ScopedSandbox sandbox;
    test::ScopedSdkState sdk;
    std::shared_ptr<net::RecordingTransport> gateway = std::make_shared<net::RecordingTransport>();
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<net::RecordingTransport> pictures = std::make_shared<net::RecordingTransport>();
    std::map<std::string, std::string> icons;
    const std::string smallIcon = sharedToolTestJpeg(40, false);
    std::shared_ptr<SharedTool> tool = SharedTool::create();
    std::shared_ptr<SharedToolListener> listener = std::make_shared<SharedToolListener>();
    std::vector<std::string> texts;
};

TEST_F(SharedToolTest, ALinkGoesToTheWeChatChatAndIsReportedAsSoonAsWeChatTakesIt) {
    share(SharedTool::WeChatSession);
    const auto& sent = sdk::WeChatApi::shared().sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].bText);
    EXPECT_EQ(sent[0].scene, sdk::WeChatScene::Session);
    EXPECT_EQ(sent[0].message.title, "开学季活动");
    EXPECT_EQ(sent[0].message.thumbData, smallIcon);
    EXPECT_EQ(std::get<sdk::WeChatWebPageObject>(sent[0].message.mediaObject).webpageUrl, tool->sharedUrl);
    // The tool must have made itself the app's WeChat delegate, or the answer below would not
    // reach it.
    EXPECT_EQ(app->WXdelegate(), tool);

    // The server credits the share on this report: it must not wait for the person to come back.
    ASSERT_EQ(reports().size(), 1u) << "reported before WeChat answers";
    EXPECT_EQ(reports()[0].at("user_id"), "1001");
    EXPECT_EQ(reports()[0].at("type"), "wx");
    weChatAnswers(sdk::kWeChatSuccess);
    EXPECT_EQ(reports().size(), 1u) << "WeChat's answer reports nothing more";
    EXPECT_TRUE(texts.empty()) << "a share that went through shows nothing";
    EXPECT_EQ(listener->codes, std::vector<int>{0});
}

TEST_F(SharedToolTest, ACancelledOrFailedWeChatShareSaysWhyAndReportsNothingMore) {
    // The last code has no wording of its own, so only the prefix is shown.
    const std::vector<std::pair<int, std::string>> cases{
        {sdk::kWeChatErrorUserCancel, "发送结果:用户点击取消并返回"},
        {sdk::kWeChatErrorCommon, "发送结果:普通错误类型"},
        {sdk::kWeChatErrorSentFail, "发送结果:发送失败"},
        {sdk::kWeChatErrorAuthDeny, "发送结果:授权失败"},
        {sdk::kWeChatErrorUnsupport, "发送结果:微信不支持"},
        {-9, "发送结果:"},
    };
    for (const auto& [code, text] : cases) {
        // Only the texts start afresh in each round. Requests, reports and the listener's codes
        // pile up, which is why the request is read with back() and the totals are compared with
        // the number of cases.
        texts.clear();
        share(SharedTool::WeChatTimeline);
        EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().scene, sdk::WeChatScene::Timeline);
        weChatAnswers(code);
        EXPECT_EQ(texts, std::vector<std::string>{text}) << code;
    }
    EXPECT_EQ(listener->codes.size(), cases.size()) << "the delegate hears every answer";
    const auto sent = reports();
    EXPECT_EQ(sent.size(), cases.size()) << "one report per share WeChat took, none per answer";
    for (const auto& report : sent) {
        EXPECT_EQ(report.at("type"), "wx_friend");
    }
}

TEST_F(SharedToolTest, WeChatRefusingTheRequestSaysSoWithoutAReport) {
    // The request is turned down on the spot, so there is no answer to wait for, and a share that
    // was never taken earns no report.
    sdk::WeChatApi::shared().setWeChatInstalled(false);
    share(SharedTool::WeChatSession);
    EXPECT_EQ(texts, std::vector<std::string>{"分享失败"});
    EXPECT_TRUE(reports().empty());
}

TEST_F(SharedToolTest, APictureShareSendsThePageAsJpegWithoutATitle) {
    img::Bitmap page(30, 20);
    tool->isCutScreen = true;
    tool->shareImage = ui::Image::withBitmap(std::make_shared<const img::Bitmap>(page));
    share(SharedTool::WeChatSession);
    const auto& message = sdk::WeChatApi::shared().sentRequests().at(0).message;
    EXPECT_TRUE(message.title.empty());
    const auto& picture = std::get<sdk::WeChatImageObject>(message.mediaObject).imageData;
    const auto decoded =
        img::decodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size()));
    // JPEG is lossy, so the picture is judged by whether it decodes and keeps its width of 30, not
    // by its exact pixels.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 30);

    // The same picture goes to QQ byte for byte. Unlike the WeChat message, this one keeps the
    // title and carries the icon as its preview.
    share(SharedTool::QQ);
    const auto& qq = std::get<sdk::QQImageObject>(sdk::QQApi::shared().sends().at(0).request.content);
    EXPECT_EQ(qq.data, picture);
    EXPECT_EQ(qq.previewImageData, smallIcon);
    EXPECT_EQ(qq.title, "开学季活动");
}

TEST_F(SharedToolTest, QQResultsBecomeTextsAndOnlyATakenShareIsReported) {
    // No result means QQ takes the share, and no text means nothing should be shown.
    struct Case {
        std::optional<sdk::QQSendResult> result;
        std::int64_t type;
        std::optional<std::string> text;
    };
    // The two accepted shares come first because the checks below find them at positions 0 and 1
    // of the recorded sends.
    const std::vector<Case> cases{
        {std::nullopt, SharedTool::QQ, std::nullopt},
        {std::nullopt, SharedTool::QZone, std::nullopt},
        {sdk::kQQApiNotSupported, SharedTool::QQ, "API接口不支持"},
        {sdk::kQQMessageContentInvalid, SharedTool::QQ, "发送参数错误"},
        {sdk::kQQSendFailed, SharedTool::QZone, "发送失败"},
    };
    for (const auto& c : cases) {
        texts.clear();
        sdk::QQApi::shared().setResult(c.result);
        share(c.type);
        EXPECT_EQ(texts, c.text ? std::vector<std::string>{*c.text} : std::vector<std::string>{});
    }
    // The last case left a failure behind. Clearing it makes sure the next text comes from QQ
    // being absent.
    sdk::QQApi::shared().setResult(std::nullopt);
    sdk::QQApi::shared().setQQInstalled(false);
    texts.clear();
    share(SharedTool::QQ);
    EXPECT_EQ(texts, std::vector<std::string>{"未安装手Q"});
    sdk::QQApi::shared().setQQInstalled(true);

    const auto& link = std::get<sdk::QQNewsObject>(sdk::QQApi::shared().sends().at(0).request.content);
    EXPECT_EQ(link.url, tool->sharedUrl);
    EXPECT_EQ(link.title, "开学季活动");
    EXPECT_TRUE(link.previewImageData == smallIcon) << "the icon fetched for the share";
    EXPECT_EQ(sdk::QQApi::shared().sends().at(1).target, sdk::QQTarget::QZone);

    const auto sent = reports();
    // Six shares were tried and only the first two were taken, so two reports are expected.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("type"), "qq");
    EXPECT_EQ(sent[1].at("type"), "qqzone");
}

TEST_F(SharedToolTest, OnlyTheCampaignPagesAreReportedAndUnknownTargetsDoNothing) {
    // The id has to match as a whole: 28000 and an id with a leading space are both turned down
    // although they contain 2800.
    for (const char* id : {"2800", "2802", "20000", "20001"}) {
        EXPECT_TRUE(SharedTool::isRewardedShare(id)) << id;
    }
    for (const char* id : {"", "28000", "1700", " 2800"}) {
        EXPECT_FALSE(SharedTool::isRewardedShare(id)) << id;
    }
    tool->shareId = "1700";
    // The share itself still goes to QQ; only the report is left out.
    share(SharedTool::QQ);
    EXPECT_TRUE(reports().empty());

    // Neither number is a known target, so the single QQ send counted below is the one from the
    // share above.
    for (const std::int64_t type : {std::int64_t{4}, std::int64_t{-1}}) {
        share(type);
    }
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().size(), 0u);
    EXPECT_EQ(sdk::QQApi::shared().sends().size(), 1u);
    EXPECT_TRUE(texts.empty());
}

TEST_F(SharedToolTest, AnUnusableThumbnailIsReplacedByTheAppsOwn) {
    icons["http://cdn.example/big.jpg"] = sharedToolTestJpeg(400, true);
    // Guards the test itself: if the noisy picture fitted the limit, its round would prove nothing
    // about oversized icons.
    ASSERT_GT(icons["http://cdn.example/big.jpg"].size(), SharedTool::kMaxThumbnailBytes);
    icons["http://cdn.example/not-a-picture"] = "<html>";
    // Among these, missing.jpg gets a 404, big.jpg arrives but is too large, and not-a-picture
    // arrives with a body that is no image. Every round shares once to WeChat and once to QQ,
    // giving five of each at the end.
    for (const char* icon : {"http://cdn.example/missing.jpg", "http://cdn.example/big.jpg",
                             "http://cdn.example/not-a-picture", "ftp://cdn.example/icon.jpg", ""}) {
        tool->iconUrl = icon;
        share(SharedTool::WeChatSession);
        ASSERT_FALSE(sdk::WeChatApi::shared().sentRequests().empty()) << icon;
        EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().message.thumbData, resourceThumbnail())
            << icon;
        // A link to QQ previews with the same picture, never with the unusable address.
        share(SharedTool::QQ);
        ASSERT_FALSE(sdk::QQApi::shared().sends().empty()) << icon;
        const auto& link = std::get<sdk::QQNewsObject>(sdk::QQApi::shared().sends().back().request.content);
        EXPECT_TRUE(link.previewImageData == resourceThumbnail()) << icon;
        EXPECT_EQ(link.previewImageURL, "") << icon;
    }
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().size(), 5u) << "every share still went";
    EXPECT_EQ(sdk::QQApi::shared().sends().size(), 5u) << "every share still went";
}

TEST_F(SharedToolTest,
       TheShareKeepsTheSettingsOfItsCallAndEarnsItsRewardEvenIfThePageClosesBeforeWeChatAnswers) {
    // Returning no response holds the icon request open, which leaves the share waiting while its
    // settings are changed.
    pictures->setHandler(
        [](const net::HttpRequest&) -> std::optional<net::HttpResponse> { return std::nullopt; });
    tool->sharedType = SharedTool::WeChatSession;
    // Called without a function for texts, which the tool has to accept.
    tool->shareHandle({});
    tool->title = "changed";
    tool->sharedType = SharedTool::QQ;
    net::HttpResponse icon{200};
    icon.body = smallIcon;
    // The icon arrives only now, after title and type have changed, yet the request must carry the
    // old values.
    ASSERT_TRUE(pictures->answerHeld(icon));
    runPending();
    ASSERT_EQ(sdk::WeChatApi::shared().sentRequests().size(), 1u);
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests()[0].message.title, "开学季活动");

    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].at("type"), "wx") << "the target of the call, not the one set later";

    // Drops the fixture's reference, as closing the page would. The delegate is then expected to
    // be null, so the app must not keep the tool alive.
    tool.reset();
    EXPECT_EQ(app->WXdelegate(), nullptr);
    weChatAnswers(sdk::kWeChatSuccess);
    EXPECT_EQ(reports().size(), 1u) << "a late answer after the page closed is harmless";
}

}  // namespace
}  // namespace lumesca
