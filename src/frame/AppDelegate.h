#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/AccountLeftovers.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/UserNotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "screens/WeChatAnswerHolder.h"

namespace net {
class HttpClient;
}

namespace os {
struct Notification;
}

namespace sdk {
class CallCenter;
class WeChatDelegate;
}  // namespace sdk

namespace ui {
class Window;
}

namespace lumesca {

// The application's delegate. When launching finishes it prepares the process-wide services in a fixed
// order and shows the window whose root stack holds the login screen; for the rest of the run it receives
// the system's events: pushes, local reminders, the device token, return URLs from WeChat and QQ, the moves
// to and from the background, phone-call changes and termination. Everything after the login screen is
// reached from that screen. Main thread only.
class AppDelegate : public ui::ApplicationDelegate,
                    public ui::UserNotificationCenterDelegate,
                    public WeChatAnswerHolder,
                    public std::enable_shared_from_this<AppDelegate> {
  public:
    static constexpr const char* kLoginScreenClass = "LoginNewController";
    static constexpr const char* kWeChatAppId = "wx3e9a0c6d2f8b4e17";
    static constexpr const char* kWeChatDescription = "Tarnwell";
    static constexpr const char* kQQScheme = "tencent1100739846";
    static constexpr const char* kAnalyticsChannel = "Lumesca网站";
    // The statistics SDK only logs its app key.
    static constexpr const char* kStatisticsAppKey = "Lumesca";
    static constexpr unsigned kServerEnvironment = 1;

    // Push kinds by "type", and the defaults keys and notification names of the last push of each.
    static constexpr const char* kPushTypeFeaturedNews = "1";
    static constexpr const char* kPushTypeActivity = "4";
    static constexpr const char* kNewConsult = "newconsult";
    static constexpr const char* kNewHuodong = "newhuodong";
    static constexpr const char* kDeviceTokenKey = "KEY_PUSH_DEVICE_TOKEN";
    // Local reminders by their user info's "name".
    static constexpr const char* kLocalMsgPush = "LocalMsgPush";
    static constexpr const char* kLocalMsgPushNew = "LocalMsgPushNew";
    // What a background fetch reports: nothing new was fetched.
    static constexpr int kFetchResultNoData = 1;
    // The push service's mode for the app's channel, and the category of notifications with actions.
    static constexpr int kPushMode = 1;
    static constexpr const char* kNotificationCategory = "helloIdentifier";

    // `startupClient` fetches the patch script at launch; without one, launch makes one over the network.
    explicit AppDelegate(std::shared_ptr<net::HttpClient> startupClient = nullptr);
    ~AppDelegate() override;

    // ---- Application events ----
    bool didFinishLaunchingWithOptions(ui::Application& application, const nlohmann::json& options) override;
    void willResignActive(ui::Application& application) override;
    void didEnterBackground(ui::Application& application) override;
    void willEnterForeground(ui::Application& application) override;
    void didBecomeActive(ui::Application& application) override;
    void willTerminate(ui::Application& application) override;
    bool openURL(ui::Application& application, const std::string& url,
                 const std::string& sourceApplication) override;
    void didReceiveRemoteNotification(ui::Application& application, const nlohmann::json& payload) override;
    bool didReceiveRemoteNotificationWithFetch(ui::Application& application, const nlohmann::json& payload,
                                               const FetchCompletion& completion) override;
    void didReceiveLocalNotification(ui::Application& application,
                                     const ui::LocalNotification& notification) override;
    void didRegisterUserNotificationSettings(ui::Application& application, unsigned types) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                          const std::vector<std::uint8_t>& token) override;
    void didFailToRegisterForRemoteNotifications(ui::Application& application,
                                                 const std::string& error) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientationsForWindow(const ui::Window& window) const;

    // ---- Notification centre (system 10 and later) ----
    void willPresentNotification(const ui::UserNotification& notification,
                                 const PresentCompletion& completion) override;
    void didReceiveNotificationResponse(const ui::UserNotification& notification,
                                        const std::function<void()>& completion) override;

    // ---- Operations of its own ----
    // Stores and announces a push of a known kind ("type" 1 or 4); other kinds are only logged.
    void HandleBaiduPush(const nlohmann::json& payload);
    // Cancels every scheduled local reminder named "LocalMsgPush".
    void cancelLocalNotification();
    // Begins a background task, ending the one begun before.
    void startBackgroundTask();
    // (Re)installs the phone-call watcher's handler: a call that ends is reported to the server.
    void detectCall();

    // The device token as the app stores it: its bytes as lower-case hexadecimal text, without separators.
    static std::string deviceTokenText(const std::vector<std::uint8_t>& token);

    // ---- Kept for the class's users; the launch does not use them ----
    // The device-model code, worked out from the hardware machine identifier when the class is first made
    // and kept for the process; nothing reads it yet.
    static int deviceModel();
    // The code of a machine identifier: 0 to 9 for the iPhone 4 to 6s generations, 5 for anything else.
    static int deviceModelCodeOf(std::string_view machine);
    // Registers the push channel with the app's key, asks for notification permission as the system
    // version allows with the category of setUpCategory, and clears the badge. The tab root binds the
    // channel after a login, so the launch never calls it.
    void addBPush(ui::Application& application);
    // Notifications of this category offer "进入应用", which opens the app, and the destructive "忽略".
    static ui::NotificationCategory setUpCategory();
    // What the analytics service's online configuration reports when it has been read: only logged.
    void onlineConfigCallBack(const os::Notification& note);
    // A callback the delegate keeps for whoever sets it; the delegate never calls it.
    using BindBlock = std::function<void()>;
    const BindBlock& bindBlock() const { return bindBlock_; }
    void setBindBlock(BindBlock block) { bindBlock_ = std::move(block); }

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    const std::shared_ptr<sdk::CallCenter>& callCenter() const { return callCenter_; }
    ui::Application::BackgroundTaskId backgroundTask() const { return backgroundTask_; }
    // The object that hears WeChat's answer to a share; a share screen sets itself before it shares.
    std::shared_ptr<sdk::WeChatDelegate> WXdelegate() const { return WXdelegate_.lock(); }
    void setWXdelegate(std::weak_ptr<sdk::WeChatDelegate> delegate) override { WXdelegate_ = std::move(delegate); }

  private:
    // The launch sequence's steps that take more than a line.
    void loadHotPatch();
    void handleLaunchPush(const nlohmann::json& options);
    void startAnalytics();
    void addLog();
    void addEmojiPlist();
    void addThroughTrain();
    void wireImageRequests();
    void turnOnNetworkActivityIndicator();
    // Makes the window and the one login screen it holds, at the root of its stack: nothing else makes a
    // login screen, and every way back to one returns to this one (AccountScope::leaveToLogin).
    void showLoginWindow();
    // Asks as the system version allows; the categories are registered with the question.
    void requestNotificationPermission(ui::Application& application,
                                       std::vector<ui::NotificationCategory> categories = {});

    std::shared_ptr<net::HttpClient> startupClient_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<sdk::CallCenter> callCenter_;
    ui::Application::BackgroundTaskId backgroundTask_ = ui::Application::kInvalidBackgroundTask;
    std::weak_ptr<sdk::WeChatDelegate> WXdelegate_;
    BindBlock bindBlock_;
    AccountLeftovers::Registration pictureDownloadsEnd_;
};

}  // namespace lumesca
