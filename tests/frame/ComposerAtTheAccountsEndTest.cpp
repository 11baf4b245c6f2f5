#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LoginToTabsFixture.h"
#include "account/LoginNewController.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "homework/HomeworkTextView.h"
#include "homework/HomeworkViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TableView.h"
#include "support/ReplyFence.h"
#include "widgets/ImageContentView.h"

namespace lumesca::test {
namespace {

class ComposerAtTheAccountsEndTest;

// A way out of the account, as a person or the server takes it.
struct AccountRoad {
    const char* name;
    void (ComposerAtTheAccountsEndTest::*take)(SideslipViewController& shown);
};

// A composer's send, held at the server where it is out when the account ends.
struct HeldSend {
    const char* composer;
    const char* held;  // the command whose answer has not come
    bool withPhoto;
};

// A teacher's composer left while its send is out (a photo's upload or the message itself), then the
// account ends by one of its roads. The end cancels the send's request, which frees the composer its
// callbacks held: nothing of the end may run on the composer, nor keep it, and nothing more goes out.
class ComposerAtTheAccountsEndTest : public LoginToTabsFixture {
  public:
    void logOut(SideslipViewController& shown) { switchAccountOnTheMyTab(shown); }
    void expire(SideslipViewController&) { endTheSessionBy("TOKEN_OUTDATE", "当前账户过期"); }
    void logInElsewhere(SideslipViewController&) {
        endTheSessionBy("KEY_RELOGIN_ACCOUNT_USED", "当前账户已在其它设备登录");
    }

  protected:
    void SetUp() override {
        LoginToTabsFixture::SetUp();
        replies.emplace();
        for (const char* command : {"sendMessageAttachment", "sendMessage"}) {
            servers.gateway.onCommand(command, [this, command](const ServerCall&) {
                nlohmann::json body = {{"result", "1"}};
                if (std::string(command) == "sendMessageAttachment") {
                    body["path"] = "pic-1";
                }
                ServerReply reply = ServerReply::encrypted(std::move(body));
                if (command == heldCommand) {
                    reply.gate = gate;
                }
                return reply;
            });
        }
    }

    void TearDown() override {
        gate->open();
        EXPECT_TRUE(replies->waitForEveryReply());
        replies.reset();
        LoginToTabsFixture::TearDown();
    }

    // Opens the composer over the tabs, writes a message to the teacher's class and sends it.
    std::shared_ptr<HomeworkViewController> sendFrom(SideslipViewController& shown, const HeldSend& send) {
        auto composer = ui::ClassRegistry::shared().create<HomeworkViewController>(send.composer);
        EXPECT_TRUE(composer) << send.composer;
        if (!composer) {
            return nullptr;
        }
        shown.mainControl()->pushViewController(composer, false);
        runPending();
        composer->homeworkTableView->layoutIfNeeded();
        composer->classRoomIdsStr = "31";
        composer->recipientPerson = "一年级1班";
        composer->subjectId = "1";
        EXPECT_TRUE(composer->homeworkContent);
        if (!composer->homeworkContent) {
            return nullptr;
        }
        composer->homeworkContent->becomeFirstResponder();
        composer->homeworkContent->paste("明天带尺子");
        composer->homeworkContent->resignFirstResponder();
        if (send.withPhoto) {
            img::Bitmap bitmap(40, 30);
            composer->imageContView->imageArr() = {
                ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(bitmap)))};
        }
        EXPECT_TRUE(driver.tapText("发送")) << driver.dump();
        EXPECT_TRUE(driver.tapText("确认")) << driver.dump();
        return composer;
    }

    // A notice that ends the session, answered with 好.
    void endTheSessionBy(const char* notice, const char* title) {
        os::NotificationCenter::defaultCenter().post(notice);
        ASSERT_TRUE(waitOnTheClock([&] { return driver.findByText(title) != nullptr; })) << driver.dump();
        ASSERT_TRUE(driver.tapText("好"));
    }

    std::optional<ReplyFence> replies;
    std::shared_ptr<ReplyGate> gate = std::make_shared<ReplyGate>();
    std::string heldCommand;
};

TEST_F(ComposerAtTheAccountsEndTest, TheEndNeitherRunsOnNorKeepsAComposerLeftWhileItsSendIsOut) {
    const AccountRoad roads[] = {
        {"logout (帐号切换 on 我的)", &ComposerAtTheAccountsEndTest::logOut},
        {"当前账户过期", &ComposerAtTheAccountsEndTest::expire},
        {"当前账户已在其它设备登录", &ComposerAtTheAccountsEndTest::logInElsewhere},
    };
    const HeldSend sends[] = {
        {"HomeworkViewController", "sendMessageAttachment", true},
        {"HomeworkViewController", "sendMessage", false},
        {"SendNotificationViewController", "sendMessageAttachment", true},
        {"SendNotificationViewController", "sendMessage", false},
    };
    int session = 0;
    for (const AccountRoad& road : roads) {
        for (const HeldSend& send : sends) {
            SCOPED_TRACE(std::string(road.name) + ", " + send.composer + " waiting for " + send.held);
            answerLogin(kSideslipLoginTeacher, "tok-" + std::to_string(++session));
            const auto shown = logIn();
            ASSERT_TRUE(shown);
            gate = std::make_shared<ReplyGate>();
            heldCommand = send.held;
            const std::size_t heldBefore = gatewayCalls(send.held);
            const std::size_t messagesBefore = gatewayCalls("sendMessage");

            auto composer = sendFrom(*shown, send);
            ASSERT_TRUE(composer);
            ASSERT_TRUE(waitForGatewayCalls(send.held, heldBefore + 1)) << driver.dump();
            // Left while its send is out: from now on only the send's callbacks could hold it.
            shown->mainControl()->popViewController(false);
            runPending();
            const std::weak_ptr<HomeworkViewController> left = composer;
            composer.reset();

            ASSERT_NO_FATAL_FAILURE((this->*road.take)(*shown));
            ASSERT_TRUE(waitOnTheClock([this] { return root->topViewController() == loginScreen; }))
                << driver.dump();
            gate->open();
            ASSERT_TRUE(replies->waitForEveryReply());
            advance(3.0);

            EXPECT_TRUE(left.expired()) << "the end kept the composer";
            EXPECT_EQ(gatewayCalls("sendMessage"), messagesBefore + (send.withPhoto ? 0 : 1))
                << "nothing more of the left account's message went out";
            EXPECT_EQ(root->topViewController(), loginScreen);
        }
    }
}

}  // namespace
}  // namespace lumesca::test
