/*
 * Checks sharing to WeChat and QQ, and the return of their answers by URL. Outgoing messages pass
 * through the API's own checks, for registration, an installed app and well-formed content, before
 * they count as sent, and the tests compare results and recorded sends. For the way back, a test
 * has the WeChat API build a return URL, or writes one by hand, and passes it to handleOpenURL,
 * which takes only URLs meant for this app. Registration comes first in each flow, and several
 * tests show what happens without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/os/URLOpener.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatApi.h"

namespace sdk::test {
namespace {

// Also the scheme of WeChat's return URLs, whereas QQ's put "tencent" before the id below.
constexpr const char* kWeChatAppId = "wx3e9a0c6d2f8b4e17";
constexpr const char* kQQAppId = "1100739846";

// Stores copies, so messages can be examined after handleOpenURL has returned.
class HeardFromWeChat : public WeChatDelegate {
  public:
    void onReq(const WeChatRequest& request) override { requests.push_back(request); }
    void onResp(const WeChatResponse& response) override { responses.push_back(response); }

    std::vector<WeChatRequest> requests;
    std::vector<WeChatResponse> responses;
};

// A complete web page share that the API accepts; the refusal tests copy it and spoil one part, so
// that part alone explains the result.
WeChatSendMessageRequest webPageShare(WeChatScene scene) {
    WeChatSendMessageRequest request;
    request.message.title = "CorvathLumesca";
    request.message.description = "Lumesca和你一起成长";
    request.message.thumbData = std::string(30000, 'j');
    request.message.mediaObject = WeChatWebPageObject{"https://example.org/download"};
    request.scene = scene;
    return request;
}

class WeChatTest : public SdkFixture {
  protected:
    WeChatApi& wechat = WeChatApi::shared();
    std::shared_ptr<HeardFromWeChat> listener = std::make_shared<HeardFromWeChat>();
};

TEST_F(WeChatTest, ARegisteredAppHandsWellFormedMessagesToWeChat) {
    // Refused and not recorded either, which is why the count below is 2 and not 3.
    EXPECT_FALSE(wechat.sendReq(webPageShare(WeChatScene::Session)))
        << "nothing goes out before registration";
    ASSERT_TRUE(wechat.registerApp(kWeChatAppId, "Tarnwell"));

    EXPECT_TRUE(wechat.sendReq(webPageShare(WeChatScene::Timeline)));
    WeChatSendMessageRequest text;
    // The flag marks a plain text message: the words go in text, and the media message stays
    // empty.
    text.bText = true;
    text.text = "来自张老师(2016-05-04):明天春游";
    EXPECT_TRUE(wechat.sendReq(text));

    ASSERT_EQ(wechat.sentRequests().size(), 2u);
    EXPECT_EQ(wechat.sentRequests()[0].scene, WeChatScene::Timeline);
    // std::get throws if the variant holds another kind of media, so this checks the kind as well
    // as the address.
    EXPECT_EQ(std::get<WeChatWebPageObject>(wechat.sentRequests()[0].message.mediaObject).webpageUrl,
              "https://example.org/download");
    EXPECT_TRUE(wechat.sentRequests()[1].bText);
}

TEST_F(WeChatTest, RefusesWhatWeChatWouldNotTake) {
    wechat.registerApp(kWeChatAppId, "Tarnwell");

    auto oversizedThumbnail = webPageShare(WeChatScene::Session);
    // One byte over the limit, with the rest of the message left valid.
    oversizedThumbnail.message.thumbData.assign(WeChatApi::kMaxThumbnailBytes + 1, 'j');
    auto noMedia = webPageShare(WeChatScene::Session);
    // The empty alternative of the variant: a title and thumbnail with nothing to open.
    noMedia.message.mediaObject = std::monostate{};
    WeChatSendMessageRequest emptyText;
    emptyText.bText = true;
    auto emptyPicture = webPageShare(WeChatScene::Timeline);
    // The right kind of media but with no picture data in it, unlike the case above, which has no
    // media at all.
    emptyPicture.message.mediaObject = WeChatImageObject{};

    for (const auto& request : {oversizedThumbnail, noMedia, emptyText, emptyPicture}) {
        EXPECT_FALSE(wechat.sendReq(request));
    }
    wechat.setWeChatInstalled(false);
    // The request itself is valid, so only the missing app can cause the refusal.
    EXPECT_FALSE(wechat.sendReq(webPageShare(WeChatScene::Session))) << "WeChat missing";
    EXPECT_TRUE(wechat.sentRequests().empty());
}

TEST_F(WeChatTest, TheReturnURLCarriesWeChatsAnswerToTheDelegateOnce) {
    wechat.registerApp(kWeChatAppId, "Tarnwell");
    ASSERT_TRUE(wechat.sendReq(webPageShare(WeChatScene::Session)));

    // Builds the URL with which WeChat would open the app after the person cancels the share. A
    // cancel is still an answer and must reach the delegate with its error code.
    const auto cancelled =
        wechat.returnURL(WeChatResponse{WeChatResponse::Kind::SendMessage, kWeChatErrorUserCancel, ""});
    EXPECT_EQ(os::URLOpener::schemeOf(cancelled), kWeChatAppId)
        << "WeChat opens the app by its registered id";
    EXPECT_TRUE(wechat.handleOpenURL(cancelled, listener));
    ASSERT_EQ(listener->responses.size(), 1u);
    EXPECT_EQ(listener->responses[0].errCode, kWeChatErrorUserCancel);

    // The first handling used the answer up, so the same URL now finds none.
    EXPECT_FALSE(wechat.handleOpenURL(cancelled, listener)) << "an answer is delivered once";
    EXPECT_FALSE(wechat.handleOpenURL("tencent1100739846://qzapp", listener));
    // The right scheme is not enough: the made-up answer number 999 is refused.
    EXPECT_FALSE(wechat.handleOpenURL(std::string(kWeChatAppId) + "://wechat?answer=999", listener));
    // A fresh answer is used here, so the missing delegate is the only reason for the refusal.
    EXPECT_FALSE(wechat.handleOpenURL(wechat.returnURL(WeChatResponse{}), nullptr))
        << "an answer with no one to hear it is not handled";
    EXPECT_EQ(listener->responses.size(), 1u);
}

TEST_F(WeChatTest, WeChatsOwnRequestsReachOnReqWithTheirMessage) {
    wechat.registerApp(kWeChatAppId, "Tarnwell");
    WeChatRequest show;
    show.kind = WeChatRequest::Kind::ShowMessage;
    show.message.title = "通知";
    show.message.thumbData = "1234";
    // The second field is the extra information that mediaExtInfo returns below.
    show.message.mediaObject = WeChatAppExtendObject{"", "class=3", ""};

    EXPECT_TRUE(wechat.handleOpenURL(wechat.returnURL(show), listener));
    ASSERT_EQ(listener->requests.size(), 1u);
    EXPECT_EQ(listener->requests[0].kind, WeChatRequest::Kind::ShowMessage);
    EXPECT_EQ(listener->requests[0].message.mediaExtInfo(), "class=3");
    EXPECT_EQ(listener->requests[0].message.thumbData.size(), 4u);
    // A request goes to onReq alone and must not show up as a response too.
    EXPECT_TRUE(listener->responses.empty());
}

class QQTest : public SdkFixture {
  protected:
    QQApi& qq = QQApi::shared();
    std::shared_ptr<TencentSessionDelegate> session = std::make_shared<TencentSessionDelegate>();

    // Only the link varies; an empty one makes the news malformed.
    static QQSendRequest news(std::string url) {
        return {QQNewsObject{std::move(url), "CorvathLumesca", "Lumesca和你一起成长", ""}};
    }
};

TEST_F(QQTest, ResultCodesFollowWhatQQWouldSay) {
    // Nothing has registered an app id yet. This refused send is recorded as well, which accounts
    // for the extra one in the count below.
    EXPECT_EQ(qq.sendReq(news("https://example.org/a")), kQQAppNotRegistered);
    // Creating the authorization is what registers the app id with the QQ API.
    const TencentAuthorization authorization(kQQAppId, session);
    EXPECT_EQ(qq.registeredAppId(), kQQAppId);

    struct Case {
        const char* what;
        QQTarget target;
        QQSendRequest request;
        QQSendResult expected;
    };
    // Each row names a message, where it goes and the code expected. Text is accepted by QQ but is
    // the wrong type for QZone, an empty link or text counts as null content, and a file flag the
    // API does not know makes the content invalid. The unknown flag has to stay the last row,
    // because the check after the loop reads the last send.
    const std::vector<Case> cases = {
        {"news to QQ", QQTarget::QQ, news("https://example.org/a"), kQQSent},
        {"news to QZone", QQTarget::QZone, news("https://example.org/a"), kQQSent},
        {"news without a link", QQTarget::QQ, news(""), kQQMessageContentNull},
        {"text to QQ", QQTarget::QQ, {QQTextObject{"来自张老师"}}, kQQSent},
        {"empty text", QQTarget::QQ, {QQTextObject{""}}, kQQMessageContentNull},
        {"text to QZone", QQTarget::QZone, {QQTextObject{"来自张老师"}}, kQQMessageTypeInvalid},
        {"file to the computer",
         QQTarget::QQ,
         {QQFileObject{"%PDF", "", "a.pdf", "", "a.pdf", kQQSendToComputer}},
         kQQSent},
        {"file with an unknown flag",
         QQTarget::QQ,
         {QQFileObject{"%PDF", "", "a.pdf", "", "a.pdf", 7}},
         kQQMessageContentInvalid},
    };
    for (const auto& item : cases) {
        const auto result =
            item.target == QQTarget::QQ ? qq.sendReq(item.request) : qq.sendReqToQZone(item.request);
        EXPECT_EQ(result, item.expected) << item.what;
    }
    EXPECT_EQ(qq.sends().size(), cases.size() + 1) << "every send is recorded with its result";
    EXPECT_EQ(qq.sends().back().result, kQQMessageContentInvalid);
}

TEST_F(QQTest, TheTestChoosesQQsAnswerAndAMissingQQComesFirst) {
    const TencentAuthorization authorization(kQQAppId, session);
    // Sets the answer for messages that get as far as QQ; the empty link below is turned down
    // before that and keeps its own code.
    qq.setResult(kQQSendFailed);
    EXPECT_EQ(qq.sendReq(news("https://example.org/a")), kQQSendFailed);
    EXPECT_EQ(qq.sendReq(news("")), kQQMessageContentNull)
        << "malformed content is refused before QQ answers";
    qq.setQQInstalled(false);
    // The chosen kQQSendFailed is still in force, yet the missing app is reported instead.
    EXPECT_EQ(qq.sendReqToQZone(news("https://example.org/a")), kQQNotInstalled);
}

TEST_F(QQTest, HandlesOnlyItsOwnReturnURL) {
    // The URL already has this app's id, but no id is registered to compare it with.
    EXPECT_FALSE(TencentAuthorization::handleOpenURL("tencent1100739846://response")) << "not registered yet";
    const TencentAuthorization authorization(kQQAppId, session);
    EXPECT_TRUE(TencentAuthorization::handleOpenURL("tencent1100739846://response_from_qq?source=qq"));
    // Another app's id after the same "tencent" prefix, then a WeChat scheme: neither is taken.
    EXPECT_FALSE(TencentAuthorization::handleOpenURL("tencent42://response"));
    EXPECT_FALSE(TencentAuthorization::handleOpenURL("wx3e9a0c6d2f8b4e17://wechat"));
    // Only the accepted URL is recorded, not the three refused ones.
    EXPECT_EQ(qq.handledURLs().size(), 1u);
}

}  // namespace
}  // namespace sdk::test
