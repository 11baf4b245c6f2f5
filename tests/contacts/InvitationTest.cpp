#include <gtest/gtest.h>

#include <functional>

#include "ContactsFixture.h"
#include "contacts/InvitationModel.h"
#include "contacts/InvitationTableViewCell.h"
#include "contacts/InvitationViewController.h"
#include "foundation/Config.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/sdk/ComposerAvailability.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "support/ReplyFence.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

// A JPEG of exactly `size` bytes: a small picture with a comment segment making up the rest.
std::string invitationJpegOfSize(std::size_t size) {
    // The result is the encoded picture plus four header bytes plus padding, so size must be at
    // least four more than the encoded picture, or the unsigned subtraction wraps round. For a
    // picture of 700 bytes and a size of 32000, padding is 31296.
    img::Bitmap bitmap(40, 40);
    const auto small = img::encodeJpeg(bitmap, 1.0);
    std::string jpeg(small->begin(), small->end());
    const std::size_t padding = size - jpeg.size() - 4;
    std::string comment = "\xFF\xFE";
    // A JPEG segment length is two bytes, high byte first, and counts itself but not the marker,
    // hence padding + 2. With padding 31296 that is 31298, written as 7A 42. Padding can be at
    // most 65533 for the length to fit.
    comment += static_cast<char>(((padding + 2) >> 8) & 0xFF);
    comment += static_cast<char>((padding + 2) & 0xFF);
    comment += std::string(padding, 'x');
    // Offset 2 is just behind the start-of-image marker, which must stay first for decoders to
    // accept the data.
    jpeg.insert(2, comment);
    return jpeg;
}

class InvitationTest : public ContactsFixture {
  protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        logIn("1001", "1", "李老师");
        // The third argument of member decides how a person is counted: "2" as a teacher, "1" as a
        // parent. The first class therefore shows one teacher and two parents, the second one
        // teacher and no parents.
        storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2"), member("2001", "王", "1"),
                                                                      member("2002", "赵", "1")})),
                                  classEntry(2, "二班", Json::array({member("1001", "李老师", "2")}))}));
        sdk::WeChatApi::shared().registerApp("wx1", "Lumesca");
    }
    std::shared_ptr<InvitationViewController> openInvitation() {
        auto screen = ui::make<InvitationViewController>();
        show(screen);
        return screen;
    }
    // Gives null if the cell is of another type, and the tests dereference the result at once, so
    // the row must exist in section 0.
    std::shared_ptr<InvitationTableViewCell> rowAt(const InvitationViewController& screen, int row) {
        return std::dynamic_pointer_cast<InvitationTableViewCell>(screen.tableView()->cellForRow({0, row}));
    }
    // Sets the getShareInfo answer for later taps. Keys in extra replace the defaults, so passing
    // only an empty title keeps the content and link. The ## marks in content are expected to
    // reach the shared message as line breaks, and the empty imageurl means no thumbnail has to be
    // fetched.
    void answerShare(const Json& extra = Json::object()) {
        Json body{{"result", "1"}, {"title", "邀请加入"}, {"content", "第一行##第二行##第三行"},
                  {"httpurl", "https://share.test/c"}, {"imageurl", ""}, {"desc", "已发送"}};
        body.update(extra);
        answerOnGateway("getShareInfo", body);
    }
    // An empty result stands for no visible alert as well as for an alert without a message, which
    // lets a test compare with "" to expect none.
    std::string alertMessage() const {
        const auto alert = std::dynamic_pointer_cast<ui::AlertView>(driver.visibleAlert());
        return alert ? alert->message() : std::string();
    }
};

TEST_F(InvitationTest, ListsEachClassWithItsCodeAndMemberCounts) {
    const auto screen = openInvitation();
    EXPECT_EQ(screen->title(), "Lumesca注册");
    ASSERT_EQ(screen->tableView()->numberOfRows(0), 2);
    const auto first = rowAt(*screen, 0);
    EXPECT_EQ(first->titleLabel()->text(), "一小 一班");
    EXPECT_EQ(first->classIdLabel()->text(), "班级码:n1");
    EXPECT_EQ(first->memberLabel()->text(), "已加入1名教师，2名家长");
    EXPECT_EQ(rowAt(*screen, 1)->memberLabel()->text(), "已加入1名教师，0名家长");
    EXPECT_EQ(first->smsButton()->frame().origin.y, 80);
    EXPECT_EQ(first->frame().height(), 120) << "the row holds its channel buttons";
    // The second row must start exactly where the first ends, so a wrong row height would show
    // here as a gap or an overlap.
    EXPECT_EQ(rowAt(*screen, 1)->frame().origin.y, first->frame().maxY());
}

TEST_F(InvitationTest, TheSmsComposerOpensAtOnceWithTheRolesText) {
    sdk::ComposerAvailability::shared().setCanSendText(true);
    answerShare();
    const auto screen = openInvitation();
    ASSERT_TRUE(driver.tap(rowAt(*screen, 0)->smsButton()));
    // Nothing waits for the gateway between the tap and this check, so the composer has to open
    // without depending on the getShareInfo answer. That request is awaited only further down.
    const auto composer = std::dynamic_pointer_cast<sdk::MessageComposeViewController>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    // The stored name 李老师 already ends in 老师 and the teacher's text adds the title again, so the
    // doubled 老师 is expected. The download page is read from Config, so the check follows the
    // configured address.
    EXPECT_EQ(composer->body(), "李老师老师邀请你加入“一小 一班”。加入方法：下载Lumesca客户端：" +
                                    Config::shared().downloadPage() +
                                    "，安装后点击登录界面“新用户注册”，选择“班级码加入”，输入班级码:n1，按提示填写注册信息，验证通过后即可完成注册。");
    ASSERT_TRUE(waitForGatewayCalls("getShareInfo", 1));
    EXPECT_EQ(servers.gateway.lastCall("getShareInfo")->field("classid"), "n1");
    ASSERT_TRUE(composer->send());
    runPending();
    EXPECT_EQ(alertMessage(), "发送成功");

    // Neither teacher nor parent: the text composed last stays.
    logIn("1001", "2", "某人");
    EXPECT_FALSE(InvitationViewController::smsText("一小 一班", "n1"));
}

TEST_F(InvitationTest, QQSharesTheNewsAndRecordsOnlyAnAcceptedShare) {
    answerShare();
    answerOnGateway("recordUserAction", {{"result", "1"}});
    const auto screen = openInvitation();
    ASSERT_TRUE(driver.tap(rowAt(*screen, 1)->qqButton()));
    // The share goes out only after the gateway's answer has been handled, so the test waits for
    // it instead of looking right after the tap.
    ASSERT_TRUE(waitUntil([] { return !sdk::QQApi::shared().sends().empty(); }));
    const auto& news = std::get<sdk::QQNewsObject>(sdk::QQApi::shared().sends().back().request.content);
    EXPECT_EQ(news.description, "第一行\r\n第二行\r\n第三行");
    EXPECT_EQ(news.url, "https://share.test/c");
    EXPECT_EQ(sdk::QQApi::shared().registeredAppId(), "1100739846");
    ASSERT_TRUE(waitForGatewayCalls("recordUserAction", 1));
    // Row 1 was tapped, so both the lookup and the record belong to class n2, not to the first
    // class.
    EXPECT_EQ(servers.gateway.lastCall("recordUserAction")->field("classid"), "n2");
    EXPECT_EQ(servers.gateway.lastCall("recordUserAction")->field("type"), "1");

    // Results are fed straight to the handler. Codes 4 and 1 must each raise their own alert,
    // while 7 must raise none, which alertMessage reports as "".
    const struct {
        int code;
        const char* alert;
    } codes[] = {{4, "发送参数错误"}, {1, "未安装手Q"}, {7, ""}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        screen->handleSendResult(static_cast<sdk::QQSendResult>(c.code));
        runPending();
        EXPECT_EQ(alertMessage(), c.alert);
        if (*c.alert) {
            // The alert is dismissed so that the next code is judged by its own alert. Without
            // this, the message for 1 would still be showing when 7 expects nothing.
            driver.answerAlert("取消");
        }
    }
    // Still the one record from the accepted share: none of the three results above may add
    // another.
    EXPECT_EQ(gatewayCalls("recordUserAction"), 1u);
}

// A teacher taps one class's invitation, then another's before the first answer came: only the class tapped
// last is shared, and its share is recorded under it.
TEST_F(InvitationTest, ALateShareAnswerOfAnEarlierTapSharesNothing) {
    ReplyFence replies;
    answerOnGateway("recordUserAction", {{"result", "1"}});
    // Both link collectors return everything sent so far, across all cases, so a case must compare
    // against the count it took at its start.
    const auto qqLinks = [] {
        std::vector<std::string> links;
        for (const auto& sent : sdk::QQApi::shared().sends()) {
            links.push_back(std::get<sdk::QQNewsObject>(sent.request.content).url);
        }
        return links;
    };
    const auto weChatLinks = [] {
        std::vector<std::string> links;
        for (const auto& sent : sdk::WeChatApi::shared().sentRequests()) {
            links.push_back(std::get<sdk::WeChatWebPageObject>(sent.message.mediaObject).webpageUrl);
        }
        return links;
    };
    const auto qq = [](InvitationTableViewCell& row) { return row.qqButton(); };
    const auto weChat = [](InvitationTableViewCell& row) { return row.wechatButton(); };
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::Button>(InvitationTableViewCell&)> button;
        std::function<std::vector<std::string>()> sharedLinks;
        // Where the first class's share waits: its answer, or the thumbnail WeChat downloads after it.
        bool thumbnailWaits;
    };
    const Case cases[] = {
        {"QQ", qq, qqLinks, false},
        {"WeChat", weChat, weChatLinks, false},
        {"WeChat, the thumbnail loading", weChat, weChatLinks, true},
    };
    const std::string jpeg = invitationJpegOfSize(3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before any tap, so that links shared by earlier cases are left out of the
        // comparison at the end.
        const std::size_t sharedBefore = c.sharedLinks().size();
        // Each class's own link; the first class's share waits for the gate.
        auto gate = std::make_shared<ReplyGate>();
        const std::string thumbnail = servers.gateway.url("/n1.jpg");
        // The handlers are replaced in each round and capture by value, because they go on serving
        // requests outside this scope and must hold the gate of their own round.
        servers.gateway.onPath("/n1.jpg", [jpeg, gate](const ServerCall&) {
            auto reply = ServerReply::rawText(jpeg, "image/jpeg");
            reply.gate = gate;
            return reply;
        });
        const bool thumbnailWaits = c.thumbnailWaits;
        servers.gateway.onCommand("getShareInfo", [gate, thumbnail, thumbnailWaits](const ServerCall& call) {
            const std::string classCode = call.field("classid").value_or("");
            const bool first = classCode == "n1";
            // The link ends in the class code, which is how the test tells whose share went out.
            // Only n1 in the thumbnail case gets a picture address; n2 never has to wait for a
            // download.
            auto reply = ServerReply::encrypted({{"result", "1"},
                                                 {"title", "邀请加入"},
                                                 {"content", "加入"},
                                                 {"httpurl", "https://share.test/" + classCode},
                                                 {"imageurl", first && thumbnailWaits ? thumbnail : ""}});
            // In the first two cases the answer for n1 itself is held. In the third it passes at
            // once and the held reply is the picture instead.
            if (first && !thumbnailWaits) {
                reply.gate = gate;
            }
            return reply;
        });
        const std::size_t recordsBefore = gatewayCalls("recordUserAction");
        const auto screen = openInvitation();
        ASSERT_TRUE(driver.tap(c.button(*rowAt(*screen, 0))));
        if (c.thumbnailWaits) {
            // The second tap must come while the first class's download is under way. Seeing the
            // request at the server proves that the share answer has been processed that far.
            ASSERT_TRUE(waitUntil([&] {
                for (const auto& call : servers.gateway.calls()) {
                    if (call.request.path == "/n1.jpg") {
                        return true;
                    }
                }
                return false;
            }));
        }
        ASSERT_TRUE(driver.tap(c.button(*rowAt(*screen, 1))));
        // The second share has to be out before the gate opens, otherwise the first would not be
        // late.
        ASSERT_TRUE(waitUntil([&] { return c.sharedLinks().size() > sharedBefore; }));
        gate->open();
        // Waiting for the replies and then for the downloads gives the late share every chance to
        // go out. Comparing sooner could pass merely because it had not been handled yet.
        ASSERT_TRUE(replies.waitForEveryReply());
        ASSERT_TRUE(waitUntil([] { return sdk::ImageDownloader::shared().activeDownloads() == 0; }));
        const auto shared = c.sharedLinks();
        // Exactly one new link is allowed, so both a stray n1 share and a doubled n2 share would
        // fail.
        EXPECT_EQ(std::vector<std::string>(shared.begin() + static_cast<std::ptrdiff_t>(sharedBefore),
                                           shared.end()),
                  std::vector<std::string>{"https://share.test/n2"});
        // The name is made a std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (std::string(c.name) == "QQ") {
            ASSERT_EQ(gatewayCalls("recordUserAction"), recordsBefore + 1);
            EXPECT_EQ(servers.gateway.lastCall("recordUserAction")->field("classid"), "n2");
        }
        navigation->popToViewController(opener, false);
        runPending();
    }
}

TEST_F(InvitationTest, QQWithoutATitleSharesNothing) {
    answerShare({{"title", ""}});
    const auto screen = openInvitation();
    ASSERT_TRUE(driver.tap(rowAt(*screen, 0)->qqButton()));
    // The failure text marks the point where the answer has been handled. Checked earlier, the
    // empty send list would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("分享失败") != nullptr; }));
    EXPECT_TRUE(sdk::QQApi::shared().sends().empty());
}

TEST_F(InvitationTest, WeChatThumbnailsAreKeptUpTo32000BytesAndReencodedBeyond) {
    // The two sizes sit on either side of the limit: 32000 is the last one passed on unchanged,
    // 32001 the first to be encoded again.
    for (const std::size_t size : {std::size_t{32000}, std::size_t{32001}}) {
        SCOPED_TRACE(size);
        const std::string jpeg = invitationJpegOfSize(size);
        ASSERT_EQ(jpeg.size(), size);
        // Makes sure the padded file is still a readable picture, so that a failure below comes
        // from the thumbnail handling and not from the input.
        ASSERT_TRUE(img::decodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size())));
        // Each size has its own path, so the second round asks for a different address than the
        // first.
        const std::string path = "/thumb" + std::to_string(size) + ".jpg";
        servers.gateway.onPath(path, [jpeg](const ServerCall&) { return ServerReply::rawText(jpeg, "image/jpeg"); });
        answerShare({{"imageurl", servers.gateway.url(path)}});
        const auto screen = openInvitation();
        const std::size_t before = sdk::WeChatApi::shared().sentRequests().size();
        ASSERT_TRUE(driver.tap(rowAt(*screen, 0)->wechatButton()));
        ASSERT_TRUE(waitUntil([&] { return sdk::WeChatApi::shared().sentRequests().size() > before; }));
        const auto& request = sdk::WeChatApi::shared().sentRequests().back();
        EXPECT_EQ(request.scene, sdk::WeChatScene::Session);
        EXPECT_EQ(request.message.description, "第一行\r\n第二行\r\n第三行");
        EXPECT_EQ(std::get<sdk::WeChatWebPageObject>(request.message.mediaObject).webpageUrl, "https://share.test/c");
        ASSERT_TRUE(request.message.thumbImage);
        if (size == 32000) {
            // Byte for byte the downloaded file, including the comment segment, which encoding the
            // picture again would not reproduce.
            EXPECT_EQ(request.message.thumbData, jpeg);
        } else {
            EXPECT_LT(request.message.thumbData.size(), 32000u);
        }
        navigation->popToViewController(opener, false);
        runPending();
    }
}

TEST_F(InvitationTest, AScreenClosedWhileTheThumbnailLoadsSharesNothing) {
    auto gate = std::make_shared<ReplyGate>();
    const std::string jpeg = invitationJpegOfSize(3000);
    servers.gateway.onPath("/slow.jpg", [jpeg, gate](const ServerCall&) {
        auto reply = ServerReply::rawText(jpeg, "image/jpeg");
        reply.gate = gate;
        return reply;
    });
    answerShare({{"imageurl", servers.gateway.url("/slow.jpg")}});
    // Watches the screen without owning it, so the test can tell when the last strong reference is
    // gone.
    std::weak_ptr<InvitationViewController> weak;
    {
        // This strong reference lives only in the inner block. Held any longer, it would keep the
        // screen alive and the weak pointer could not expire.
        const auto screen = openInvitation();
        weak = screen;
        ASSERT_TRUE(driver.tap(rowAt(*screen, 0)->wechatButton()));
        ASSERT_TRUE(waitUntil([&] {
            for (const auto& call : servers.gateway.calls()) {
                if (call.request.path == "/slow.jpg") {
                    return true;
                }
            }
            return false;
        }));
        navigation->popToViewController(opener, false);
        runPending();
    }
    // The gate is still closed here, so the screen must be released while its download is pending.
    // Only then does the picture arrive, with no screen left to share it.
    ASSERT_TRUE(waitUntil([&] { return weak.expired(); }));
    gate->open();
    runPending();
    driver.advance(20);
    EXPECT_TRUE(sdk::WeChatApi::shared().sentRequests().empty());
}

}  // namespace
}  // namespace lumesca::test
