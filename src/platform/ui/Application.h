#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/os/RunLoop.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/NotificationCategory.h"

namespace ui {

class WebPageLoader;
class Window;

// Posted on os::NotificationCenter::defaultCenter() when the system runs short of memory.
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
// Posted on os::NotificationCenter::defaultCenter() after the delegate has heard of the move, for objects
// below the app (the chat kit's session) that follow the application's state without knowing its delegate.
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";

// The application object: its delegate, its state, the badge, local reminders, remote-notification
// registration and background tasks. The system's events (launch, backgrounding, a push, a URL from another
// app, ...) come from tests through the deliver operations. Main thread only.
class Application {
  public:
    enum class State { Active, Inactive, Background };
    using BackgroundTaskId = std::uint64_t;
    static constexpr BackgroundTaskId kInvalidBackgroundTask = 0;
    // How long a background task may run before its expiration handler is called.
    static constexpr double kBackgroundTaskAllowance = 180.0;

    // Default is dark content, for light backgrounds; LightContent is for dark ones.
    enum class StatusBarStyle { Default, LightContent };

    enum NotificationType : unsigned { Badge = 1u << 0, Sound = 1u << 1, Alert = 1u << 2 };

    // The launch options' entry holding the push payload the app was launched from.
    static constexpr const char* kLaunchOptionsRemoteNotificationKey = "remoteNotification";

    static Application& shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    State applicationState() const { return state_; }
    std::shared_ptr<Window> keyWindow() const;

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number) { badge_ = number; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    // The status bar over every screen; a screen that covers the whole display hides it while it shows.
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivity_ = visible; }
    // Whether the screen is kept from locking while the person does not touch it.
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    // Local reminders: each fires at its date; the delegate hears of it when the app is active, otherwise
    // it is kept as delivered.
    void scheduleLocalNotification(LocalNotification notification);
    std::vector<LocalNotification> scheduledLocalNotifications() const;
    void cancelLocalNotification(const LocalNotification& notification);
    void cancelAllLocalNotifications();
    const std::vector<LocalNotification>& deliveredLocalNotifications() const { return delivered_; }

    // Remote notifications: registration is recorded; the answer comes from the test.
    void registerUserNotificationSettings(unsigned types, std::vector<NotificationCategory> categories = {});
    void registerForRemoteNotifications() { registeredForRemote_ = true; }
    bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
    unsigned registeredNotificationTypes() const { return notificationTypes_; }
    const std::vector<NotificationCategory>& registeredNotificationCategories() const {
        return notificationCategories_;
    }

    // Background tasks: an expiration handler runs when the allowance is used up on the clock.
    BackgroundTaskId beginBackgroundTask(std::function<void()> expirationHandler);
    void endBackgroundTask(BackgroundTaskId id);
    std::size_t runningBackgroundTasks() const { return tasks_.size(); }
    // Whether the system grants background tasks (a test may refuse them).
    void setBackgroundTasksAvailable(bool available) { backgroundTasksAvailable_ = available; }

    // The system's events, as tests deliver them.
    bool deliverLaunch(const nlohmann::json& options = nlohmann::json::object());
    void deliverResignActive();
    void deliverEnterBackground();
    void deliverEnterForeground();
    void deliverBecomeActive();
    void deliverTerminate();
    bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = {});
    void deliverRemoteNotification(const nlohmann::json& payload);
    void deliverDeviceToken(const std::vector<std::uint8_t>& token);
    void deliverRemoteRegistrationFailure(const std::string& error);

    // What fetches every web view's pages (see WebPageLoader); none until the app installs one.
    void setWebPageLoader(std::shared_ptr<WebPageLoader> loader) { webPageLoader_ = std::move(loader); }
    const std::shared_ptr<WebPageLoader>& webPageLoader() const { return webPageLoader_; }

    // Back to a fresh application (test fixtures).
    void reset();

  private:
    Application() = default;

    struct Scheduled {
        LocalNotification notification;
        os::TaskId task;
    };

    void fireLocalNotification(std::uint64_t key);

    std::shared_ptr<ApplicationDelegate> delegate_;
    State state_ = State::Inactive;
    int badge_ = 0;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool networkActivity_ = false;
    bool idleTimerDisabled_ = false;
    std::map<std::uint64_t, Scheduled> scheduled_;
    std::uint64_t nextKey_ = 1;
    std::vector<LocalNotification> delivered_;
    bool registeredForRemote_ = false;
    unsigned notificationTypes_ = 0;
    std::vector<NotificationCategory> notificationCategories_;
    std::map<BackgroundTaskId, os::TaskId> tasks_;
    BackgroundTaskId nextTask_ = 1;
    bool backgroundTasksAvailable_ = true;
    std::shared_ptr<WebPageLoader> webPageLoader_;
};

}  // namespace ui
