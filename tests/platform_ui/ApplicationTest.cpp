/*
 * Drives the shared application object through simulated system events and checks what its
 * delegate hears. Each test calls the deliver, schedule or register methods, moves time with the
 * fixture's advance or runPending, then compares the strings the delegate recorded. Because every
 * event lands in one list, a comparison checks order as well as content. The tests also read the
 * application's own state, and one covers the permission request of the notification center.
 */
#include <gtest/gtest.h>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/UserNotificationCenter.h"
#include "support/UiFixture.h"

namespace {

// Turns each callback into one short string, so a test can compare a whole sequence at once.
// Callbacks not overridden here keep the base class behaviour, which the remote notification test
// relies on.
class RecordingDelegate : public ui::ApplicationDelegate {
  public:
    bool didFinishLaunchingWithOptions(ui::Application&, const nlohmann::json& options) override {
        events.push_back("launch " + options.dump());
        return true;
    }
    void willResignActive(ui::Application&) override { events.push_back("resign"); }
    void didEnterBackground(ui::Application&) override { events.push_back("background"); }
    void willEnterForeground(ui::Application&) override { events.push_back("foreground"); }
    void didBecomeActive(ui::Application&) override { events.push_back("active"); }
    void willTerminate(ui::Application&) override { events.push_back("terminate"); }
    bool openURL(ui::Application&, const std::string& url, const std::string&) override {
        events.push_back("url " + url);
        // The URL is recorded before this answer, so a refused URL still leaves an entry in
        // events.
        return url.starts_with("wx");
    }
    void didReceiveRemoteNotification(ui::Application&, const nlohmann::json& payload) override {
        events.push_back("push " + payload.dump());
    }
    void didReceiveLocalNotification(ui::Application&, const ui::LocalNotification& notification) override {
        events.push_back("local " + notification.alertBody);
    }
    void didRegisterUserNotificationSettings(ui::Application&, unsigned types) override {
        events.push_back("settings " + std::to_string(types));
    }
    // Tests call back() on this list, which needs at least one entry, so they deliver a launch or
    // a notification first.
    std::vector<std::string> events;
};

class ApplicationTest : public lumesca::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        app.setDelegate(delegate);
    }
    ui::Application& app = ui::Application::shared();
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // event list although app is shared.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(ApplicationTest, DeliversTheLifeCycleEventsInOrder) {
    EXPECT_TRUE(app.deliverLaunch({{"k", 1}}));
    EXPECT_EQ(app.applicationState(), ui::Application::State::Active);
    // One call yields two events, "resign" and then "background". The way back takes two calls,
    // since deliverEnterForeground adds only "foreground" and "active" comes from
    // deliverBecomeActive.
    app.deliverEnterBackground();
    EXPECT_EQ(app.applicationState(), ui::Application::State::Background);
    app.deliverEnterForeground();
    app.deliverBecomeActive();
    app.deliverTerminate();
    // The list is compared before the URL calls below, which would append "url ..." entries to it.
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"launch {\"k\":1}", "active", "resign", "background", "foreground",
                                        "active", "terminate"}));
    EXPECT_TRUE(app.deliverOpenURL("wx3e9a0c6d2f8b4e17://pay"));
    EXPECT_FALSE(app.deliverOpenURL("other://x"));
}

TEST_F(ApplicationTest, PostsBackgroundAndForegroundMovesAfterTheDelegateHeardThem) {
    app.deliverLaunch();
    std::vector<std::string> heard;
    auto& center = os::NotificationCenter::defaultCenter();
    const auto record = [&](const os::Notification& notification) {
        // The delegate's latest event is read at the moment of posting, so "after background"
        // proves the delegate was called before the observers.
        heard.push_back(notification.name + " after " + delegate->events.back());
    };
    auto background = center.observe("UIApplicationDidEnterBackgroundNotification", record);
    auto foreground = center.observe("UIApplicationWillEnterForegroundNotification", record);
    app.deliverEnterBackground();
    app.deliverEnterForeground();
    EXPECT_EQ(heard, (std::vector<std::string>{"UIApplicationDidEnterBackgroundNotification after background",
                                               "UIApplicationWillEnterForegroundNotification after foreground"}));
}

TEST_F(ApplicationTest, LocalNotificationsFireOnTheClockAndCanBeCancelled) {
    app.deliverLaunch();
    ui::LocalNotification keep{now() + 60, "keep"};
    ui::LocalNotification drop{now() + 30, "drop"};
    drop.userInfo = {{"name", "LocalMsgPush"}};
    app.scheduleLocalNotification(keep);
    app.scheduleLocalNotification(drop);
    EXPECT_EQ(app.scheduledLocalNotifications().size(), 2u);
    // Index 1 is "drop" because the list keeps scheduling order. Sorted by fire time, "drop" (30
    // s) would come first and this line would cancel "keep" instead.
    app.cancelLocalNotification(app.scheduledLocalNotifications()[1]);
    // Passes the 30 s mark where "drop" would have fired and stops one second short of "keep", so
    // the last event is still the launch's "active".
    advance(59);
    EXPECT_EQ(delegate->events.back(), "active");
    advance(1);
    EXPECT_EQ(delegate->events.back(), "local keep");
    EXPECT_TRUE(app.scheduledLocalNotifications().empty());

    app.deliverEnterBackground();
    app.scheduleLocalNotification({now() + 5, "while away"});
    advance(5);
    // Only "while away" counts as delivered: "keep" fired while the application was active and
    // went to the delegate instead. The assertion ends the test on a wrong size, before index 0 is
    // read.
    ASSERT_EQ(app.deliveredLocalNotifications().size(), 1u);
    EXPECT_EQ(app.deliveredLocalNotifications()[0].alertBody, "while away");
}

TEST_F(ApplicationTest, BackgroundTasksExpireAfterTheirAllowanceUnlessEnded) {
    int expired = 0;
    const auto first = app.beginBackgroundTask([&] { ++expired; });
    const auto second = app.beginBackgroundTask([&] { ++expired; });
    EXPECT_NE(first, second);
    app.endBackgroundTask(second);
    // Reaching the allowance exactly is enough to expire a task. Only the first handler runs, as
    // the second task was ended beforehand, and the expired task no longer counts as running.
    advance(ui::Application::kBackgroundTaskAllowance);
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(app.runningBackgroundTasks(), 0u);
    app.setBackgroundTasksAvailable(false);
    EXPECT_EQ(app.beginBackgroundTask({}), ui::Application::kInvalidBackgroundTask);
}

TEST_F(ApplicationTest, TheFetchFormOfARemoteNotificationFallsBackToThePlainOne) {
    // RecordingDelegate doesn't override the form with a completion, so the payload arrives
    // through the plain callback as "push ...".
    app.deliverRemoteNotification({{"type", 1}});
    EXPECT_EQ(delegate->events.back(), "push {\"type\":1}");

    class Fetching : public RecordingDelegate {
      public:
        bool didReceiveRemoteNotificationWithFetch(ui::Application&, const nlohmann::json&,
                                                   const FetchCompletion& completion) override {
            events.push_back("fetch");
            completion(0);
            return true;
        }
    };
    auto fetching = std::make_shared<Fetching>();
    app.setDelegate(fetching);
    app.deliverRemoteNotification({{"type", 4}});
    // The exact match also shows that the plain callback was not called as well, which would have
    // added a "push" entry.
    EXPECT_EQ(fetching->events, std::vector<std::string>{"fetch"});
}

TEST_F(ApplicationTest, PermissionWaitsForTheTestsAnswer) {
    auto& center = ui::UserNotificationCenter::current();
    std::vector<std::string> answers;
    center.requestAuthorization(ui::Application::Badge | ui::Application::Sound | ui::Application::Alert,
                                [&](bool granted, std::optional<std::string> error) {
                                    // A refusal without an error text is recorded as "refused",
                                    // the value expected below.
                                    answers.push_back(granted ? "granted" : error.value_or("refused"));
                                });
    EXPECT_EQ(center.pendingAuthorizationRequests(), 1u);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(center.answerAuthorization(false));
    EXPECT_EQ(answers, std::vector<std::string>{"refused"});
    EXPECT_EQ(center.authorizationGranted(), false);
    // The single request was already answered, so there is nothing left to answer and the call
    // returns false.
    EXPECT_FALSE(center.answerAuthorization(true));

    app.registerUserNotificationSettings(ui::Application::Badge);
    // Registration doesn't call the delegate at once; the callback arrives when runPending runs
    // the queued work. No launch was delivered here, so the list is still empty.
    EXPECT_EQ(delegate->events.size(), 0u);
    runPending();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"settings 1"});
}

}  // namespace
