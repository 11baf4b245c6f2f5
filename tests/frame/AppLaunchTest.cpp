#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppLaunchFixture.h"
#include "foundation/AccountScope.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/ServerManager.h"
#include "frame/HotPatchLoader.h"
#include "frame/XTNavigationController.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Bundle.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/HotPatchEngine.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UserNotificationCenter.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

class AppLaunchTest : public AppLaunchFixture {};

// Order is proved by comparing two moments. The snapshot was taken while the login screen was
// being made, and the later reads happen after launch() has returned. WeChat is unregistered in
// the first and registered in the second, so its registration falls in between.
TEST_F(AppLaunchTest, PreparesTheServicesBeforeTheLoginScreenAndRegistersWeChatLast) {
    launch();

    ASSERT_TRUE(atLoginScreen.has_value()) << "no login screen was made";
    EXPECT_EQ(atLoginScreen->userAgent, std::string(ui::WebView::kDefaultUserAgent) + " Tarnwell/v" +
                                            os::Bundle::main().shortVersion());
    EXPECT_EQ(atLoginScreen->serverEnvironment, 1u);
    EXPECT_TRUE(atLoginScreen->databaseOpen);
    // The bound is a minimum, so adding topic emoji keeps the test passing, while a table that is
    // missing at this point counts as 0 and fails.
    EXPECT_GE(atLoginScreen->topicEmoji, 47u);
    EXPECT_GT(atLoginScreen->webEmoji, 0u);
    EXPECT_TRUE(atLoginScreen->analyticsStarted);
    EXPECT_FALSE(atLoginScreen->weChatRegistered);

    EXPECT_EQ(sdk::WeChatApi::shared().registeredAppId(), "wx3e9a0c6d2f8b4e17");
    EXPECT_EQ(sdk::WeChatApi::shared().registeredDescription(), "Tarnwell");
    const auto& analytics = sdk::Analytics::shared();
    EXPECT_EQ(analytics.configuration().channelId, "Lumesca网站");
    EXPECT_TRUE(analytics.configuration().crashReportEnabled);
    EXPECT_EQ(analytics.configuration().appKey.size(), 24u);
    EXPECT_EQ(analytics.appVersion(), os::Bundle::main().shortVersion());
}

// A write the last run's end cut short left its temporary file beside its target: the launch removes it
// before anything writes, and keeps the part of a download that resumes.
TEST_F(AppLaunchTest, SweepsWhatTheLastRunsCutWritesLeftBehind) {
    const auto home = os::Sandbox::home();
    const std::filesystem::path leftovers[] = {home / "Library/Preferences/.lumesca.plist.Ab3xYz",
                                               home / "Documents/upload/.1700000000001.opus.part"};
    const auto resumable = home / "Documents/.lesson.pdf.part";
    // The files are planted before the launch, as the sweep under test is part of it. The third
    // one also has a leading dot and ends in .part, so those two marks alone must not be enough to
    // have a file removed.
    for (const auto& file : {leftovers[0], leftovers[1], resumable}) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "cut short";
    }
    launch();
    for (const auto& file : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    EXPECT_TRUE(std::filesystem::exists(resumable));
}

TEST_F(AppLaunchTest, ShowsTheLoginScreenAtTheRootOfTheAppsNavigationStack) {
    launch();
    const auto window = ui::Window::keyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, delegate->window());
    EXPECT_TRUE(window->isVisible());
    const auto stack = std::dynamic_pointer_cast<XTNavigationController>(window->rootViewController());
    ASSERT_NE(stack, nullptr);
    // The size is asserted before element 0 is read, and a size of exactly 1 also shows that
    // nothing was pushed on top of the login screen.
    ASSERT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(stack->viewControllers()[0], loginScreen);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(window->frame(), ui::Screen::main().bounds());
}

// The collector is set up before the launch, because the start event is queued during it. Delivery
// happens on another thread, so the test waits for the first batch and then expects the start
// event at its head.
TEST_F(AppLaunchTest, QueuesTheStartEventForTheStatisticsCollector) {
    StatisticsCollector& collector = useStatisticsCollector();
    launch();
    ASSERT_TRUE(waitUntil([&] { return collector.batchCount() >= 1; }));
    const json events = collector.batches()[0].events;
    ASSERT_TRUE(events.is_array());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["appId"], "113");
    EXPECT_EQ(events[0]["actionId"], "113001");
    EXPECT_EQ(events[0]["userId"], "0");
    EXPECT_EQ(events[0]["province"], "990000");
}

// The session and user id are stored only after the launch and after the new client is installed.
// Headers fixed at either of those earlier moments would lack them, so finding session-7 in the
// request shows that they are read for each download.
TEST_F(AppLaunchTest, RemotePicturesCarryTheChatSessionOfTheMomentTheyAreAskedFor) {
    launch();
    auto pictures = std::make_shared<net::RecordingTransport>();
    sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(pictures));
    auto defaults = os::UserDefaults::standard();
    defaults->setObject("KEY_TCP_SESSIONID", "session-7");
    defaults->setObject("KEY_TCP_USERID", "1034_20001");
    sdk::ImageDownloader::shared().download("http://img.test/a.png", [](const auto&) {});
    ASSERT_TRUE(waitUntil([&] { return pictures->requestCount() == 1; }));
    const auto headers = pictures->requests()[0].headers;
    EXPECT_EQ(headers.get("sessionid"), "session-7");
    EXPECT_EQ(headers.get("userid"), "1034_20001");
}

// A picture an account's screen asked for stops downloading when that account ends; one the phone asked
// for itself, or that a phone's own caller shares, runs on.
TEST_F(AppLaunchTest, PictureDownloadsOfAnAccountStopWhenItEndsAndThePhonesOwnRunOn) {
    launch();
    auto pictures = std::make_shared<net::RecordingTransport>();
    // An empty optional leaves the request unanswered, so it counts as held until answerHeld
    // replies or the download is cancelled.
    pictures->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(pictures));
    auto& downloader = sdk::ImageDownloader::shared();
    int heard = 0;
    const auto hear = [&heard](const sdk::ImageDownloader::Result&) { ++heard; };
    downloader.download("http://img.test/account.png", hear);
    downloader.download("http://img.test/shared.png", hear);
    // Downloads started inside this callback belong to the phone instead of the account. The
    // shared picture is now wanted by both sides.
    AccountScope::sendUnbound(AccountScope::Unbound::LaunchPicture, [&] {
        downloader.download("http://img.test/shared.png", hear);
        downloader.download("http://img.test/launch.png", hear);
    });
    // Four calls make three requests, because both callers of shared.png wait on the same one.
    ASSERT_TRUE(waitUntil([&] { return pictures->heldCount() == 3; }));

    AccountScope::end();
    // Ending the account withdraws only account.png. The request for shared.png stays, since the
    // phone's caller still wants it, and so does launch.png, which leaves 3 - 1 = 2.
    ASSERT_TRUE(waitUntil([&] { return pictures->heldCount() == 2; }));
    EXPECT_EQ(downloader.activeDownloads(), 2u);
    net::HttpResponse missing;
    missing.status = 404;
    // Each pass answers one held request, and the loop ends when answerHeld reports that none is
    // left. A 404 is enough here, as callers hear about failures too.
    while (pictures->answerHeld(missing)) {
    }
    // The two calls come from the phone's callers of shared.png and launch.png. The account's two
    // callers share the same counter, so hearing from them as well would push it beyond 2.
    ASSERT_TRUE(waitUntil([&] { return heard == 2; })) << "the phone's own callers hear of theirs";
    EXPECT_EQ(downloader.activeDownloads(), 0u);
}

// The request is held open so that the indicator can be seen while it is on. With an immediate
// answer it could go on and off between two looks of the wait.
TEST_F(AppLaunchTest, TheNetworkActivityIndicatorShowsWhileARequestIsOnItsWay) {
    launch();
    auto pictures = std::make_shared<net::RecordingTransport>();
    pictures->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(pictures));
    sdk::ImageDownloader::shared().download("http://img.test/a.png", [](const auto&) {});
    ASSERT_TRUE(waitUntil([&] { return application().isNetworkActivityIndicatorVisible(); }));
    net::HttpResponse missing;
    missing.status = 404;
    ASSERT_TRUE(pictures->answerHeld(missing));
    ASSERT_TRUE(waitUntil([&] { return !application().isNetworkActivityIndicatorVisible(); }));
}

TEST_F(AppLaunchTest, LoadsTheEmojiTablesInTheirFileOrder) {
    launch();
    const auto topic = InputContentInChatViewManger::sharedInstance().Global_TopicEmoji();
    ASSERT_NE(topic, nullptr);
    // The picker pairs code i with image i: the shipped list runs from "[1]" up in file order.
    const auto names = topic->imageNames();
    // Names count from 1 and the index from 0, so index 0 must give "[1]" and index 46 must give
    // "[47]". A sort by text would put "[10]" before "[2]" and fail here.
    for (std::size_t index = 0; index < names.size(); ++index) {
        EXPECT_EQ(names[index], "[" + std::to_string(index + 1) + "]");
    }
    EXPECT_EQ(topic->codes().front(), "(#微笑)");
    EXPECT_EQ(topic->imageNameFor("(#微笑)"), "[1]");
    EXPECT_EQ(InputContentInChatViewManger::sharedInstance().Global_WebEmoji()->imageNameFor("[微笑]"),
              "[1]");
}

// The fixture's default handler fails the script request with a connection error. Exactly one
// request means that the launch does not try again, and the login screen must appear although no
// script reached the engine.
TEST_F(AppLaunchTest, WithoutNetworkTheScriptIsSkippedAndTheLoginScreenStillShows) {
    launch();
    ASSERT_EQ(scriptServer->requestCount(), 1u);
    const auto request = scriptServer->requests()[0];
    EXPECT_EQ(request.url, "http://gw.test:8080/Tarnwell_share/hotfix/ios/ioshotfix.js");
    EXPECT_LE(request.timeoutSeconds, HotPatchLoader::kTimeoutSeconds);
    EXPECT_TRUE(sdk::HotPatchEngine::shared().submissions().empty());
    EXPECT_NE(loginScreen, nullptr);
}

// The reply is set before the launch, which is when the script is fetched. The engine records the
// submission with the verdict PlainHttp, matching the http address it came from, and the login
// screen still appears.
TEST_F(AppLaunchTest, AFetchedScriptIsHandedToTheEngineAndNeverRun) {
    scriptServer->setHandler([](const net::HttpRequest&) {
        net::HttpResponse response;
        response.status = 200;
        response.body = "require('UIView'); defineClass('AppDelegate', {});";
        return response;
    });
    launch();
    const auto& submissions = sdk::HotPatchEngine::shared().submissions();
    ASSERT_EQ(submissions.size(), 1u);
    EXPECT_EQ(submissions[0].sourceURL, "http://gw.test:8080/Tarnwell_share/hotfix/ios/ioshotfix.js");
    EXPECT_EQ(submissions[0].verdict, sdk::HotPatchEngine::Verdict::PlainHttp);
    EXPECT_NE(loginScreen, nullptr);
}

// The observer samples the state at the moment of the post, because by the end of the launch both
// values have changed: the server environment goes from 0 to 1 and a key window exists. The
// optionals tell a notification that was not posted from one that saw environment 0.
TEST_F(AppLaunchTest, APushThatLaunchedTheAppIsHandledBeforeTheServerAndTheWindow) {
    std::optional<unsigned> environmentThen;
    std::optional<bool> windowThen;
    const auto token =
        os::NotificationCenter::defaultCenter().observe("newconsult", [&](const os::Notification&) {
            environmentThen = ServerManager::Edu_Get_Server();
            windowThen = ui::Window::keyWindow() != nullptr;
        });
    const json payload = {{"aps", {{"alert", "精彩资讯"}}}, {"type", 1}};
    launch(launchOptionsWithPush(payload));
    ASSERT_TRUE(environmentThen.has_value()) << "newconsult was not posted";
    EXPECT_EQ(*environmentThen, 0u);
    EXPECT_FALSE(*windowThen);
    EXPECT_EQ(os::UserDefaults::standard()->object("newconsult"), payload);
}

// The payload has the same type as the push in the test above and lacks only aps, so that key
// alone decides. Neither the notification nor the stored copy may appear.
TEST_F(AppLaunchTest, ALaunchPayloadWithoutApsIsNotAPush) {
    bool posted = false;
    const auto token = os::NotificationCenter::defaultCenter().observe(
        "newconsult", [&](const os::Notification&) { posted = true; });
    launch(launchOptionsWithPush({{"type", 1}}));
    EXPECT_FALSE(posted);
    EXPECT_FALSE(os::UserDefaults::standard()->object("newconsult").has_value());
}

TEST_F(AppLaunchTest, AsksForNotificationPermissionAsTheSystemVersionAllows) {
    struct Case {
        const char* system;
        bool settingsRegistered;
        bool centerAsked;
    };
    // Three ranges are covered: 7.1 asks through neither route, 8.0 and 9.3.5 register settings,
    // and 10.0 asks the notification centre. As text "10.0" sorts before "8.0", so the last case
    // also needs versions to be compared as numbers.
    for (const Case& c : {Case{"9.3.5", true, false}, Case{"8.0", true, false}, Case{"7.1", false, false},
                          Case{"10.0", false, true}}) {
        SCOPED_TRACE(c.system);
        // All the cases launch within one test, so what the previous round registered or asked for
        // has to be cleared first. The system version must be in place before the launch reads it.
        application().reset();
        ui::UserNotificationCenter::current().reset();
        ui::Screen::main().setSystemVersion(c.system);
        launch();
        EXPECT_EQ(application().registeredNotificationTypes() != 0, c.settingsRegistered);
        EXPECT_EQ(ui::UserNotificationCenter::current().pendingAuthorizationRequests(),
                  c.centerAsked ? 1u : 0u);
        // The settings' answer arrives as queued work, so remote registration can be checked only
        // after that work has run.
        runPending();
        // The settings' answer registers for remote notifications; the centre waits for the person.
        EXPECT_EQ(application().isRegisteredForRemoteNotifications(), c.settingsRegistered);
    }
}

// The same refusal is given twice, first with an error and then without one. Only the second
// registers, which shows that the error decides and the person's choice does not.
TEST_F(AppLaunchTest, RegistersForRemoteNotificationsOnlyWhenThePermissionRequestWentThrough) {
    launch();
    auto& center = ui::UserNotificationCenter::current();
    EXPECT_EQ(center.delegate(), delegate);
    ASSERT_TRUE(center.answerAuthorization(false, std::string("denied by policy")));
    EXPECT_FALSE(application().isRegisteredForRemoteNotifications());

    // Both are reset so that the second launch starts unregistered and asks anew, which gives the
    // next answer a request to settle.
    application().reset();
    center.reset();
    launch();
    // Refused or granted, an answer without an error registers.
    ASSERT_TRUE(center.answerAuthorization(false));
    EXPECT_TRUE(application().isRegisteredForRemoteNotifications());
}

}  // namespace
}  // namespace lumesca::test
