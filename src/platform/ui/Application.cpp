/*
 * Turns system events into delegate calls and keeps the state they act on. The deliver operations
 * set the application state first and then tell the delegate, so a delegate that asks for the
 * state sees the new one. Local reminders and background tasks are each a map entry paired with a
 * main-loop task: firing or expiring removes the entry, and cancelling must drop both. With no
 * delegate set, events still change the state but nobody is called.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Window.h"

namespace ui {

Application& Application::shared() {
    static Application application;
    return application;
}

std::shared_ptr<Window> Application::keyWindow() const {
    return Window::keyWindow();
}

void Application::scheduleLocalNotification(LocalNotification notification) {
    const auto key = nextKey_++;
    // The task carries only the key, so firing looks the reminder up again and does nothing if it
    // has gone. The fire date must be read here, before the notification is moved into the map
    // below.
    const auto task =
        os::RunLoop::main().postAt(notification.fireDate, [this, key] { fireLocalNotification(key); });
    scheduled_.emplace(key, Scheduled{std::move(notification), task});
}

// Keys only grow, so the list comes in the order of scheduling, not of fire dates.
std::vector<LocalNotification> Application::scheduledLocalNotifications() const {
    std::vector<LocalNotification> list;
    for (const auto& [key, entry] : scheduled_) {
        list.push_back(entry.notification);
    }
    return list;
}

// Removes only the first equal reminder: of two equal ones scheduled, one still fires. Returning
// at once also matters because the erase invalidates the iterator.
void Application::cancelLocalNotification(const LocalNotification& notification) {
    for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
        if (it->second.notification == notification) {
            os::RunLoop::main().cancel(it->second.task);
            scheduled_.erase(it);
            return;
        }
    }
}

void Application::cancelAllLocalNotifications() {
    for (const auto& [key, entry] : scheduled_) {
        os::RunLoop::main().cancel(entry.task);
    }
    scheduled_.clear();
}

void Application::fireLocalNotification(std::uint64_t key) {
    const auto found = scheduled_.find(key);
    if (found == scheduled_.end()) {
        return;
    }
    // Taken out before the erase destroys the entry, and erased before the delegate hears of it,
    // so the delegate can schedule or cancel reminders freely. An Inactive application counts as
    // not active here.
    const LocalNotification notification = std::move(found->second.notification);
    scheduled_.erase(found);
    if (state_ == State::Active && delegate_) {
        delegate_->didReceiveLocalNotification(*this, notification);
    } else {
        delivered_.push_back(notification);
    }
}

void Application::registerUserNotificationSettings(unsigned types,
                                                   std::vector<NotificationCategory> categories) {
    notificationTypes_ = types;
    notificationCategories_ = std::move(categories);
    // The delegate is looked up when the queued call runs, so one set in the meantime gets the
    // answer.
    os::dispatch_main([this, types] {
        if (delegate_) {
            delegate_->didRegisterUserNotificationSettings(*this, types);
        }
    });
}

Application::BackgroundTaskId Application::beginBackgroundTask(std::function<void()> expirationHandler) {
    if (!backgroundTasksAvailable_) {
        // A refused task drops its handler uncalled. Real ids start at 1, so none equals the
        // invalid value 0.
        return kInvalidBackgroundTask;
    }
    const auto id = nextTask_++;
    const auto timer =
        os::dispatch_after(kBackgroundTaskAllowance, [this, id, handler = std::move(expirationHandler)] {
            // Erasing first means the task no longer counts as running inside its handler, and an
            // endBackgroundTask call from there finds nothing to cancel.
            if (tasks_.erase(id) > 0 && handler) {
                handler();
            }
        });
    tasks_.emplace(id, timer);
    return id;
}

void Application::endBackgroundTask(BackgroundTaskId id) {
    if (const auto found = tasks_.find(id); found != tasks_.end()) {
        os::RunLoop::main().cancel(found->second);
        tasks_.erase(found);
    }
}

bool Application::deliverLaunch(const nlohmann::json& options) {
    state_ = State::Inactive;
    // A missing delegate counts as a successful launch. The application becomes active even when
    // the delegate returns false.
    const bool launched = !delegate_ || delegate_->didFinishLaunchingWithOptions(*this, options);
    deliverBecomeActive();
    return launched;
}

void Application::deliverResignActive() {
    state_ = State::Inactive;
    if (delegate_) {
        delegate_->willResignActive(*this);
    }
}

void Application::deliverEnterBackground() {
    // Only an active application resigns first; from Inactive the delegate hears of the background
    // move alone.
    if (state_ == State::Active) {
        deliverResignActive();
    }
    state_ = State::Background;
    if (delegate_) {
        delegate_->didEnterBackground(*this);
    }
    os::NotificationCenter::defaultCenter().post(kApplicationDidEnterBackgroundNotification);
}

void Application::deliverEnterForeground() {
    state_ = State::Inactive;
    if (delegate_) {
        delegate_->willEnterForeground(*this);
    }
    os::NotificationCenter::defaultCenter().post(kApplicationWillEnterForegroundNotification);
}

void Application::deliverBecomeActive() {
    state_ = State::Active;
    if (delegate_) {
        delegate_->didBecomeActive(*this);
    }
}

void Application::deliverTerminate() {
    if (delegate_) {
        delegate_->willTerminate(*this);
    }
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication) {
    return delegate_ && delegate_->openURL(*this, url, sourceApplication);
}

void Application::deliverRemoteNotification(const nlohmann::json& payload) {
    if (!delegate_) {
        return;
    }
    // The fetch form gets a completion that ignores its result.
    if (!delegate_->didReceiveRemoteNotificationWithFetch(*this, payload, [](int) {})) {
        delegate_->didReceiveRemoteNotification(*this, payload);
    }
}

void Application::deliverDeviceToken(const std::vector<std::uint8_t>& token) {
    if (delegate_) {
        delegate_->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
    }
}

void Application::deliverRemoteRegistrationFailure(const std::string& error) {
    if (delegate_) {
        delegate_->didFailToRegisterForRemoteNotifications(*this, error);
    }
}

// Tasks are cancelled before their maps are cleared, since the maps hold the only ids to cancel
// by. The key and task counters keep running, so an id from before the reset never matches a later
// task.
void Application::reset() {
    cancelAllLocalNotifications();
    for (const auto& [id, task] : tasks_) {
        os::RunLoop::main().cancel(task);
    }
    tasks_.clear();
    delegate_.reset();
    webPageLoader_.reset();
    state_ = State::Inactive;
    badge_ = 0;
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    networkActivity_ = false;
    idleTimerDisabled_ = false;
    delivered_.clear();
    registeredForRemote_ = false;
    notificationTypes_ = 0;
    notificationCategories_.clear();
    backgroundTasksAvailable_ = true;
}

}  // namespace ui
