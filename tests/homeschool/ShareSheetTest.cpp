/*
 * Shares messages from the teacher's outbox through the share sheet and checks the text that
 * reaches WeChat, QQ and the SMS composer, and the alerts and tips that their results raise. The
 * set-up opens the list and moves to the outbox; openSheet then presses a row's share button,
 * which sends the attachment check whose answer may add a link to the shared text. The gateway
 * handlers read the fixture's outbox, attachments and gates at each call, so a test can change
 * those between two openings. The last test needs no screen and compares the wording of WeChat's
 * codes in two classes.
 */
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "campaigns/SharedTool.h"
#include "frame/AppDelegate.h"
#include "homeschool/HomeAndeSchoolViewController.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageShareSheet.h"
#include "platform/sdk/ComposerAvailability.h"
#include "platform/sdk/MessageComposeViewController.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The teacher's outbox with shareable messages; the attachment check answers per message id as the test
// says, a reply held back when the test gives a gate.
class ShareSheetTest : public HomeSchoolListFixture {
  protected:
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        logInTeacher();
        // The handlers capture the fixture, not copies of its data, so changes a test makes later
        // count from the next request on.
        onList([this](const ServerCall& call) {
            return ServerReply::encrypted(page(call.field("type") == "2" ? outbox : std::vector<json>{}));
        });
        gateway.onCommand("isHaveAttachment", [this](const ServerCall& call) {
            const std::string id = call.field("id").value_or("");
            // An id without an entry still gets a successful answer, only without attachment or
            // url.
            ServerReply reply = ServerReply::encrypted(attachments.contains(id) ? attachments.at(id) : json{{"result", "1"}});
            // The gate is looked up when the request arrives, so a test must store it in gates
            // before it presses the share button.
            if (gates.contains(id)) {
                reply.gate = gates.at(id);
            }
            return reply;
        });
        list = show<HomeAndeSchoolViewController>("HomeAndeSchoolViewController");
        // The list opens on the inbox, which is answered empty here, so the switch to column 2001
        // has to bring the three rows.
        list->selectionColumsView->btnAction(*std::dynamic_pointer_cast<ui::Control>(driver->findByTag(2001)));
        EXPECT_TRUE(waitForRows(*list, {"31", "32", "33"}));
    }

    // Presses the row's share button and waits for the attachment answer unless it is held back.
    void openSheet(int section) {
        // A sheet left open by an earlier share is closed through its cancel button first, so that
        // the row's share button can be pressed.
        if (list->shareSheet()->isShown()) {
            ASSERT_TRUE(driver->tap(driver->findByText("取消")));
        }
        // Counted before the press, so that the held-back branch can wait for exactly one more
        // request.
        const auto calls = attachmentCalls();
        ASSERT_TRUE(driver->tap(cellAt(*list, section)->shareBtn()));
        // Each message has a section of its own, so the section number also indexes the list's
        // models.
        const std::string id =
            list->homeworkListArr()[static_cast<std::size_t>(section)]->dataMarkId.value_or("");
        if (!gates.contains(id)) {
            // A filled dataDict means the answer has arrived. It has to be null again at each
            // opening, or this wait would pass on the previous message's answer.
            ASSERT_TRUE(waitUntil([this] { return !list->shareSheet()->dataDict().is_null(); }));
        } else {
            // A held-back answer cannot be waited for, so the helper stops once the request itself
            // is recorded.
            ASSERT_TRUE(waitUntil([&] { return attachmentCalls().size() == calls.size() + 1; }));
        }
    }
    // Picks the attachment checks out of the gateway's calls and keeps their order, so back() is
    // the latest one.
    std::vector<ServerCall> attachmentCalls() const {
        std::vector<ServerCall> found;
        for (auto& call : gateway.calls()) {
            if (call.command == "isHaveAttachment") {
                found.push_back(std::move(call));
            }
        }
        return found;
    }
    bool press(int tag) { return driver->tap(driver->findByTag(tag)); }
    std::string lastWeChatText() const {
        const auto& sent = sdk::WeChatApi::shared().sentRequests();
        // Empty text stands for nothing sent and keeps back() off an empty list.
        return sent.empty() ? "" : sent.back().text;
    }
    std::string lastQQText() const {
        const auto& sends = sdk::QQApi::shared().sends();
        if (sends.empty()) {
            return "";
        }
        // The request content is a variant. A marker is returned for any other kind, so a wrong
        // kind cannot be mistaken for "nothing sent", which is the empty string.
        const auto* text = std::get_if<sdk::QQTextObject>(&sends.back().request.content);
        return text ? text->text : "<not text>";
    }
    // The person leaves the composer; its dismissal is animated.
    void finishComposer(bool send) {
        // A failed ASSERT leaves only this helper, not the test that called it. The composer has
        // to be on screen before the call, so tests advance the clock after pressing the SMS
        // button.
        ASSERT_TRUE(composer());
        ASSERT_TRUE(send ? composer()->send() : composer()->cancel());
        driver->advance(1);
    }
    // Null when nothing is presented, and also when the presented screen is not a composer.
    std::shared_ptr<sdk::MessageComposeViewController> composer() const {
        return std::dynamic_pointer_cast<sdk::MessageComposeViewController>(navigation->presentedViewController());
    }
    // The front alert's title and message, answered with its only button.
    std::string takeAlert() {
        const auto alert = std::dynamic_pointer_cast<ui::AlertView>(driver->visibleAlert());
        if (!alert) {
            return "none";
        }
        const std::string shown = alert->title() + "/" + alert->message();
        // Answering the alert takes it away, so the next check in a loop cannot read the same
        // alert twice. Without an alert the helper gives "none", which the tables use for success.
        alert->pressButton(0);
        return shown;
    }

    // The times differ on purpose: only the first has the yyyy-MM form, the second uses slashes
    // and the third a one-digit month. The second message also has a null sender.
    std::vector<json> outbox{
        row("31", "2", "周五春游", {{"recvTime", "2016-03-05 10:00:00"}}),
        row("32", "3", "表现很好", {{"sendUserName", nullptr}, {"recvTime", "03/05/2016"}}),
        row("33", "14", "完成练习", {{"recvTime", "2016-3-5"}}),
    };
    // Message 32 gives its attachment as the text "1" where the others give the number 1, and that
    // decides whether its url is shared.
    std::map<std::string, json> attachments{
        {"31", {{"result", "1"}, {"attachment", 1}, {"url", "http://pages.test/31"}}},
        {"32", {{"result", "1"}, {"attachment", "1"}, {"url", "http://pages.test/32"}}},
        {"33", {{"result", "1"}, {"attachment", 1}, {"url", "http://pages.test/33"}}},
    };
    std::map<std::string, std::shared_ptr<ReplyGate>> gates;
    std::shared_ptr<HomeAndeSchoolViewController> list;
};

TEST_F(ShareSheetTest, OneTextGoesToWeChatQQAndAnSmsDraft) {
    openSheet(0);
    const auto sheet = list->shareSheet();
    EXPECT_EQ(attachmentCalls().back().field("id"), "31");
    // The month comes from the message's own time: "2016-03-05 10:00:00" gives 201603.
    EXPECT_EQ(attachmentCalls().back().field("time"), "201603");
    ASSERT_TRUE(sheet->isShown());
    EXPECT_TRUE(driver->findByText("分享到"));
    for (const char* caption : {"微信好友", "QQ好友", "手机短信"}) {
        EXPECT_TRUE(driver->findByText(caption)) << caption;
    }

    // The long form is sender, time, content and link. The sheet adds "老师" after the name, and
    // because the sender is already called "张老师" the word stands twice.
    const std::string longForm = "来自张老师老师(2016-03-05 10:00:00):周五春游 链接:http://pages.test/31";
    ASSERT_TRUE(press(MessageShareSheet::kWeChatTag));
    EXPECT_EQ(lastWeChatText(), longForm);
    EXPECT_TRUE(sdk::WeChatApi::shared().sentRequests().back().bText);
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().scene, sdk::WeChatScene::Session);
    EXPECT_EQ(app->WXdelegate(), sheet) << "WeChat's answer comes back to the sheet";

    ASSERT_TRUE(press(MessageShareSheet::kQQTag));
    EXPECT_EQ(lastQQText(), longForm);
    EXPECT_EQ(sdk::QQApi::shared().registeredAppId(), "1100739846");

    ASSERT_TRUE(press(MessageShareSheet::kSmsTag));
    // The composer comes up with an animation, so the clock moves on before it is looked for.
    driver->advance(1);
    ASSERT_TRUE(composer());
    // The draft names no one: its single recipient is a blank, which leaves the number to the
    // person.
    EXPECT_EQ(composer()->recipients(), std::vector<std::string>{" "});
    EXPECT_EQ(composer()->body(), longForm);
    finishComposer(true);
    EXPECT_FALSE(composer()) << "dismissed";
    EXPECT_TRUE(driver->findByText("信息传送成功"));
    driver->advance(3);  // the tip goes

    EXPECT_TRUE(sheet->isShown()) << "a share leaves the sheet open";
    // Only the cancel button closes the sheet here, and the mask view goes with it.
    ASSERT_TRUE(driver->tapText("取消"));
    EXPECT_FALSE(sheet->isShown());
    EXPECT_EQ(sheet->shareMaskView(), nullptr);
}

TEST_F(ShareSheetTest, WithoutANumericAttachmentOrSenderTheShortFormUnderTheUsersName) {
    openSheet(1);
    EXPECT_EQ(attachmentCalls().back().field("time"), kMonth) << "a time not of the yyyy-MM form: the shown month";
    ASSERT_TRUE(press(MessageShareSheet::kWeChatTag));
    // Two fallbacks in one text: the null sender is replaced by the logged-in user, "王老师", and the
    // link is left out although the answer had a url.
    EXPECT_EQ(lastWeChatText(), "来自王老师老师(03/05/2016):表现很好") << "\"1\" as text is no attachment";

    openSheet(2);
    // "2016-3-5" has a year and a month, but the one-digit month does not fit the form, so the
    // shown month is sent here too.
    EXPECT_EQ(attachmentCalls().back().field("time"), kMonth);
}

TEST_F(ShareSheetTest, AShareBeforeItsOwnAnswerNeverBorrowsAnotherMessagesLink) {
    // Message 31 is opened first so that its link has been loaded and would be there to borrow.
    openSheet(0);
    gates["33"] = std::make_shared<ReplyGate>();
    openSheet(2);
    ASSERT_TRUE(press(MessageShareSheet::kQQTag));
    // While the answer for 33 is held back, the share goes out in the short form, with the right
    // content and no link.
    EXPECT_EQ(lastQQText(), "来自张老师老师(2016-3-5):完成练习");

    // Once the answer is in, the same button on the same open sheet sends the text with message
    // 33's own link.
    gates["33"]->open();
    ASSERT_TRUE(waitUntil([this] { return !list->shareSheet()->dataDict().is_null(); }));
    ASSERT_TRUE(press(MessageShareSheet::kQQTag));
    EXPECT_EQ(lastQQText(), "来自张老师老师(2016-3-5):完成练习 链接:http://pages.test/33");
}

TEST_F(ShareSheetTest, TheSdksAnswersShowAsTheirTablesSay) {
    openSheet(0);
    // Sharing first makes the sheet WeChat's delegate, so the answers delivered below come back to
    // it.
    ASSERT_TRUE(press(MessageShareSheet::kWeChatTag));
    const std::vector<std::pair<int, std::string>> weChat{
        {-1, "发送媒体消息结果/分享失败，请稍后再试"}, {-2, "发送媒体消息结果/分享已取消"},
        {-3, "发送媒体消息结果/发送失败"},           {-4, "发送媒体消息结果/授权失败"},
        {-5, "发送媒体消息结果/微信不支持"},         {0, "none"},
    };
    for (const auto& [code, shown] : weChat) {
        sdk::WeChatResponse response;
        response.errCode = code;
        // The answer takes the route of a real return from WeChat, as a URL opened in the
        // application. Code 0 is success and raises no alert.
        ASSERT_TRUE(ui::Application::shared().deliverOpenURL(sdk::WeChatApi::shared().returnURL(response)));
        EXPECT_EQ(takeAlert(), shown) << code;
    }

    const std::vector<std::pair<sdk::QQSendResult, std::string>> qq{
        {sdk::kQQSendFailed, "Error/发送失败"},       {sdk::kQQNotInstalled, "Error/未安装手Q"},
        {sdk::kQQApiNotSupported, "Error/API接口不支持"}, {sdk::kQQMessageTypeInvalid, "Error/发送参数错误"},
        {sdk::kQQMessageContentInvalid, "Error/发送参数错误"}, {sdk::kQQAppNotRegistered, "Error/App未注册"},
        {sdk::kQQSent, "none"},
    };
    for (const auto& [result, shown] : qq) {
        // QQ gives its result at the moment of sending, so it is set before each press. Two of the
        // codes share one text, and a sent message shows nothing.
        sdk::QQApi::shared().setResult(result);
        ASSERT_TRUE(press(MessageShareSheet::kQQTag));
        EXPECT_EQ(takeAlert(), shown) << result;
    }

    auto& composers = sdk::ComposerAvailability::shared();
    composers.setTextSendResult(sdk::MessageComposeResult::Failed);
    ASSERT_TRUE(press(MessageShareSheet::kSmsTag));
    driver->advance(1);
    finishComposer(true);
    EXPECT_TRUE(driver->findByText("信息传送失败"));
    // The tip has to be gone before the next step, because the same failure text is looked for
    // again further down and an old tip would satisfy that check.
    driver->advance(3);
    ASSERT_TRUE(press(MessageShareSheet::kSmsTag));
    driver->advance(1);
    // The send result is still set to Failed, yet cancelling reports the cancellation: that
    // setting bears only on a send.
    finishComposer(false);
    EXPECT_TRUE(driver->findByText("信息被用户取消传送"));
    driver->advance(3);

    composers.setCanSendText(false);
    ASSERT_TRUE(press(MessageShareSheet::kSmsTag));
    EXPECT_FALSE(composer());
    EXPECT_TRUE(driver->findByText("信息传送失败")) << "a phone that cannot text says so";
    driver->advance(3);

    sdk::WeChatApi::shared().setWeChatInstalled(false);
    ASSERT_TRUE(press(MessageShareSheet::kWeChatTag));
    EXPECT_TRUE(driver->findByText("分享失败"));
}

// The sheet words the person's own doing its way and the campaign share tool its way; the refusals read
// the same on both, and codes WeChat does not define give the sheet nothing and the tool an empty text.
TEST(ShareResultTexts, EachWeChatCodeReadsAsTheScreenSays) {
    struct Case {
        int code;
        // An empty optional means the sheet has no text for the code, which is not the same as an
        // empty text. The tool's function has a plain string and gives "" instead.
        std::optional<std::string> sheet;
        std::string tool;
    };
    const std::vector<Case> cases{
        {sdk::kWeChatSuccess, std::nullopt, "成功"},
        {sdk::kWeChatErrorCommon, "分享失败，请稍后再试", "普通错误类型"},
        {sdk::kWeChatErrorUserCancel, "分享已取消", "用户点击取消并返回"},
        {sdk::kWeChatErrorSentFail, "发送失败", "发送失败"},
        {sdk::kWeChatErrorAuthDeny, "授权失败", "授权失败"},
        {sdk::kWeChatErrorUnsupport, "微信不支持", "微信不支持"},
        {-99, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageShareSheet::weChatResultText(c.code), c.sheet) << c.code;
        EXPECT_EQ(SharedTool::weChatResultText(c.code), c.tool) << c.code;
    }
}

}  // namespace
}  // namespace lumesca::test
