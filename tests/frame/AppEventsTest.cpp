#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "AppLaunchFixture.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/CallCenter.h"
#include "platform/sdk/CloudPush.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/UserNotificationCenter.h"
#include "screens/NewsDetailSharedResponder.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Every "newconsult" and "newhuodong" posted while it lives.
class PushAnnouncements {
  public:
    // The callbacks hold this object's address, so it must not be copied or moved while observing.
    // The names are declared before the tokens, so the list exists before the first callback can
    // run and outlives the tokens.
    PushAnnouncements()
        : consult_(os::NotificationCenter::defaultCenter().observe(
              "newconsult", [this](const os::Notification&) { names.emplace_back("newconsult"); })),
          activity_(os::NotificationCenter::defaultCenter().observe(
              "newhuodong", [this](const os::Notification&) { names.emplace_back("newhuodong"); })) {}

    std::vector<std::string> names;

  private:
    os::ObserverToken consult_;
    os::ObserverToken activity_;
};

class RecordingWeChatResponder final : public sdk::WeChatDelegate {
  public:
    // Keeps only the error code of each answer, in order of arrival, which is enough to tell which
    // responder was reached and how often.
    void onResp(const sdk::WeChatResponse& response) override { responses.push_back(response.errCode); }
    std::vector<int> responses;
};

class AppEventsTest : public AppLaunchFixture {
  protected:
    void SetUp() override {
        AppLaunchFixture::SetUp();
        launch();
    }

    // The fire date is an absolute time, so callers add their delay to now(). The body serves as
    // the label by which scheduledBodies tells the reminders apart.
    static ui::LocalNotification reminder(double fireDate, const json& userInfo, std::string body = "hi") {
        ui::LocalNotification notification;
        notification.fireDate = fireDate;
        notification.alertBody = std::move(body);
        notification.userInfo = userInfo;
        return notification;
    }
    static std::vector<std::string> scheduledBodies() {
        std::vector<std::string> bodies;
        for (const auto& notification : ui::Application::shared().scheduledLocalNotifications()) {
            bodies.push_back(notification.alertBody);
        }
        return bodies;
    }
};

TEST_F(AppEventsTest, PushesOfTypesOneAndFourAreStoredAndAnnouncedOthersAreNot) {
    struct Case {
        // An empty option leaves "type" out of the payload, while json() puts it in with a null
        // value; neither may store or announce anything.
        std::optional<json> type;  // none: the payload has no "type"
        const char* stored;        // the key that holds the payload afterwards, or none
    };
    // The type counts the same as a number or as text, so 1 and "1" both lead to "newconsult", and
    // 4 and "4" to "newhuodong".
    for (const Case& c : {Case{1, "newconsult"}, Case{"1", "newconsult"}, Case{4, "newhuodong"},
                          Case{"4", "newhuodong"}, Case{2, nullptr}, Case{3, nullptr}, Case{7, nullptr},
                          Case{json(), nullptr}, Case{std::nullopt, nullptr}}) {
        SCOPED_TRACE(c.type ? c.type->dump() : "no type");
        auto defaults = os::UserDefaults::standard();
        // Both keys are emptied for each case, or a payload stored by the case before would be
        // taken for this one's.
        defaults->removeObjectForKey("newconsult");
        defaults->removeObjectForKey("newhuodong");
        json payload = {{"aps", {{"alert", "新活动"}}}, {"id", "88"}};
        if (c.type) {
            payload["type"] = *c.type;
        }
        // Made anew for each case before the delivery, so it holds only this push's announcements.
        PushAnnouncements announced;
        application().deliverRemoteNotification(payload);
        if (c.stored) {
            EXPECT_EQ(announced.names, std::vector<std::string>{c.stored});
            EXPECT_EQ(defaults->object(c.stored), payload);
        } else {
            EXPECT_TRUE(announced.names.empty());
        }
        for (const char* key : {"newconsult", "newhuodong"}) {
            // Whichever key was not expected must stay empty, so a push stored under both names
            // fails as well.
            if (!c.stored || std::string(key) != c.stored) {
                EXPECT_FALSE(defaults->object(key).has_value()) << key;
            }
        }
    }
}

TEST_F(AppEventsTest, APushHoldingNullsIsStoredWithEmptyTextsAndAnnouncedOnlyOnceStored) {
    auto defaults = os::UserDefaults::standard();
    // An older payload under the same key shows that the new one replaces it instead of being
    // merged or refused.
    defaults->setObject("newconsult", json{{"type", 1}, {"url", "http://news.example/old"}});
    const json payload = {{"type", 1},
                          {"url", "http://news.example/new"},
                          {"title", nullptr},
                          {"aps", {{"alert", "要闻"}, {"sound", nullptr}}},
                          {"ids", {1, nullptr}}};
    PushAnnouncements announced;
    application().deliverRemoteNotification(payload);
    EXPECT_EQ(announced.names, std::vector<std::string>{"newconsult"});
    // Nulls become empty texts at every depth, in the nested map and in the list as well, while
    // the other values stay as they were.
    EXPECT_EQ(defaults->object("newconsult"), (json{{"type", 1},
                                                    {"url", "http://news.example/new"},
                                                    {"title", ""},
                                                    {"aps", {{"alert", "要闻"}, {"sound", ""}}},
                                                    {"ids", {1, ""}}}));

    // A payload with no property-list form at all is neither stored nor announced.
    announced.names.clear();
    // The largest unsigned 64-bit number does not fit a signed one, so this payload can't be
    // stored. Type 4 would otherwise be announced, which shows that the announcement depends on
    // the storing.
    application().deliverRemoteNotification(
        {{"type", 4}, {"big", std::numeric_limits<std::uint64_t>::max()}});
    EXPECT_TRUE(announced.names.empty());
    EXPECT_FALSE(defaults->object("newhuodong").has_value());
}

TEST_F(AppEventsTest, TheDeviceTokenIsStoredAsBareHexAndBindsThePushChannel) {
    const std::vector<std::uint8_t> token{0x0a, 0xbc, 0x00, 0xff, 0x12, 0x34, 0x56, 0x78, 0x9a};
    application().deliverDeviceToken(token);
    // Each byte becomes two lowercase digits with leading zeros kept, so 0x0a gives 0a and 0x00
    // gives 00, and nine bytes make 18 characters.
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey("KEY_PUSH_DEVICE_TOKEN"), "0abc00ff123456789a");
    auto& push = sdk::CloudPush::shared();
    // The push SDK receives the raw bytes, not the hex text.
    EXPECT_EQ(push.deviceToken(), token);
    EXPECT_EQ(push.bindCount(), 1u);

    // A failed registration keeps the token stored before.
    application().deliverRemoteRegistrationFailure("no entitlement");
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey("KEY_PUSH_DEVICE_TOKEN"), "0abc00ff123456789a");
}

TEST_F(AppEventsTest, LaunchAndAFiredLocalMsgPushCancelEveryPendingLocalMsgPush) {
    auto& app = application();
    app.scheduleLocalNotification(reminder(now() + 10, {{"name", "LocalMsgPush"}}, "first"));
    app.scheduleLocalNotification(reminder(now() + 20, {{"name", "LocalMsgPush"}}, "second"));
    app.scheduleLocalNotification(reminder(now() + 30, {{"name", "LocalMsgPushNew"}}, "chat"));
    app.scheduleLocalNotification(reminder(now() + 40, json(), "plain"));

    // Only "first" is due after 10 seconds. Its firing also removes "second", due at 20, but
    // spares the reminder with another name and the one with no user info.
    advance(10);
    EXPECT_EQ(scheduledBodies(), (std::vector<std::string>{"chat", "plain"}));

    // Launch clears them too.
    app.scheduleLocalNotification(reminder(now() + 100, {{"name", "LocalMsgPush"}}, "stale"));
    // This reminder is 100 seconds away and has not fired, so only the second launch can have
    // removed it.
    launch();
    EXPECT_EQ(scheduledBodies(), (std::vector<std::string>{"chat", "plain"}));
}

TEST_F(AppEventsTest, AFiredLocalMsgPushNewCancelsNothing) {
    auto& app = application();
    // The name begins with "LocalMsgPush" but is not equal to it, so a comparison by prefix would
    // wrongly cancel the two reminders below.
    app.scheduleLocalNotification(reminder(now() + 10, {{"name", "LocalMsgPushNew"}}, "chat"));
    app.scheduleLocalNotification(reminder(now() + 20, {{"name", "LocalMsgPush"}}, "pending"));
    app.scheduleLocalNotification(
        reminder(now() + 30, {{"url", "http://x.test"}, {"name", "LocalMsgPush"}}, "url"));
    // Stops at 10 seconds, before "pending" is due at 20; going further would fire a LocalMsgPush
    // and cancel the rest.
    advance(10);
    EXPECT_EQ(scheduledBodies(), (std::vector<std::string>{"pending", "url"}));
}

TEST_F(AppEventsTest, WeChatReturnsGoToTheShareScreenOrElseToTheSharedNewsPage) {
    auto newsPage = std::make_shared<RecordingWeChatResponder>();
    NewsDetailSharedResponder::install([newsPage] { return newsPage; });
    auto& weChat = sdk::WeChatApi::shared();

    // No share screen has been set yet, so the answer falls to the installed news page.
    EXPECT_TRUE(application().deliverOpenURL(weChat.returnURL(sdk::WeChatResponse{.errCode = -2})));
    EXPECT_EQ(newsPage->responses, std::vector<int>{-2});

    auto shareScreen = std::make_shared<RecordingWeChatResponder>();
    delegate->setWXdelegate(shareScreen);
    EXPECT_TRUE(application().deliverOpenURL(weChat.returnURL(sdk::WeChatResponse{.errCode = 0})));
    EXPECT_EQ(shareScreen->responses, std::vector<int>{0});
    // The count is still 1: once a share screen is set, it receives the answer instead of the news
    // page, not along with it.
    EXPECT_EQ(newsPage->responses.size(), 1u);
}

TEST_F(AppEventsTest, QQReturnsAreTheQQSdksAnswerAndOtherUrlsAreAccepted) {
    // The same URL is refused until its app id is registered with the QQ SDK, and that refusal is
    // what the app returns.
    EXPECT_FALSE(application().deliverOpenURL("tencent1100739846://response?x=1"));
    sdk::QQApi::shared().registerApp("1100739846");
    EXPECT_TRUE(application().deliverOpenURL("tencent1100739846://response?x=1"));
    // Only the URL accepted after the registration is counted, not the one refused earlier.
    EXPECT_EQ(sdk::QQApi::shared().handledURLs().size(), 1u);
    // A scheme that belongs to no SDK is still accepted.
    EXPECT_TRUE(application().deliverOpenURL("lumesca://anything"));
}

TEST_F(AppEventsTest, EachMoveToTheBackgroundHoldsOneBackgroundTaskUntilItExpires) {
    auto& app = application();
    // Resigning active already starts a task, and entering the background starts another in its
    // place, so the identifier has to change while the number of running tasks stays at one.
    app.deliverResignActive();
    const auto first = delegate->backgroundTask();
    EXPECT_NE(first, ui::Application::kInvalidBackgroundTask);
    app.deliverEnterBackground();
    EXPECT_NE(delegate->backgroundTask(), first);
    // The earlier task is ended, not left to run out.
    EXPECT_EQ(app.runningBackgroundTasks(), 1u);

    // When the allowance runs out, the delegate must both end its task and forget the identifier,
    // or it would later hold one that is no longer valid.
    advance(ui::Application::kBackgroundTaskAllowance);
    EXPECT_EQ(delegate->backgroundTask(), ui::Application::kInvalidBackgroundTask);
    EXPECT_EQ(app.runningBackgroundTasks(), 0u);

    // When the system grants no task, the delegate keeps the invalid identifier and has nothing to
    // end.
    app.setBackgroundTasksAvailable(false);
    app.deliverResignActive();
    EXPECT_EQ(delegate->backgroundTask(), ui::Application::kInvalidBackgroundTask);
}

TEST_F(AppEventsTest, EnteringTheForegroundLeavesTheBadgeAtZero) {
    // Set before the round trip, so the zero at the end comes from the background and foreground
    // events.
    application().setApplicationIconBadgeNumber(5);
    application().deliverEnterBackground();
    application().deliverEnterForeground();
    EXPECT_EQ(application().applicationIconBadgeNumber(), 0);
}

TEST_F(AppEventsTest, ACallThatEndsIsReportedWhenAContactScreenStoredTheCallee) {
    // No callee stored: the call ends unreported.
    sdk::CallCenter::placeCall("call-1");
    // The queued call events have to run before the count is read, or zero requests would only
    // mean that nothing had happened yet.
    runPending();
    EXPECT_EQ(gateway->requestCount(), 0u);

    auto defaults = os::UserDefaults::standard();
    // The stored id carries a prefix, and the report sends only the part after the underscore:
    // 1034_20001 becomes senduserid=20001.
    defaults->setObject("KEY_CALL_ID", "1034_20001");
    defaults->setObject("KEY_CALL_TYPE", "3");
    defaults->setObject("KEY_CALL_PHONENUMBER", "13800000000");
    sdk::CallCenter::placeCall("call-2");
    runPending();
    // The request reaches the gateway some time after the call has ended, so the test waits for
    // it, and the fatal check keeps requests()[0] from being read on an empty list.
    ASSERT_TRUE(waitUntil([this] { return gateway->requestCount() >= 1; }));
    const std::string body = gateway->requests()[0].body;
    EXPECT_NE(body.find("commandtype=callTrust"), std::string::npos) << body;
    EXPECT_NE(body.find("senduserid=20001"), std::string::npos) << body;
    EXPECT_EQ(gateway->requestCount(), 1u) << "only the end of the call is reported";
}

TEST_F(AppEventsTest, NotificationsInFrontArePresentedWithoutOptionsAndResponsesAreFinished) {
    auto& center = ui::UserNotificationCenter::current();
    ASSERT_EQ(center.delegate(), delegate);
    // Starts without a value, so a handler that was never called can't be mistaken for one that
    // was called with 0.
    std::optional<unsigned> options;
    center.deliverInForeground({"title", "body", {{"aps", {{"alert", "x"}}}}},
                               [&](unsigned chosen) { options = chosen; });
    EXPECT_EQ(options, 0u);
    bool finished = false;
    // The completion has to be called even for a response with empty user info.
    center.deliverResponse({"title", "body", json::object()}, [&] { finished = true; });
    EXPECT_TRUE(finished);
}

TEST_F(AppEventsTest, TerminationLogsOutOfTheChatServer) {
    application().deliverTerminate();
    EXPECT_EQ(ChatManagerStandIn::shared().logouts, 1);

    // Without a chat manager there is nothing to log out of.
    IMServerManagerInterface::installSharedInstance(nullptr);
    application().deliverTerminate();
    EXPECT_EQ(ChatManagerStandIn::shared().logouts, 1);
}

}  // namespace
}  // namespace lumesca::test
