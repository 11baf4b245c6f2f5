/*
 * Handles the app's push and reminder callbacks. Both remote-push callbacks end in
 * HandleBaiduPush, which maps the payload's type to a kind, stores the payload in the user
 * defaults under that kind and then posts a notification of the same name. Registration runs in
 * steps: addBPush opens the push channel and asks for permission, the settings callback asks for
 * remote registration, and the token callback saves the token and passes it to the push SDK. The
 * notification-centre callbacks only log and complete, while a local reminder of one particular
 * name also cancels the scheduled ones that share it.
 */
#include <fmt/format.h>

#include "foundation/Config.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "frame/AppDelegate.h"
#include "frame/SystemLog.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/UserDefaultsConversions.h"
#include "platform/sdk/CloudPush.h"

namespace lumesca {
namespace {

// A missing name, or one that is not text, counts as no match. The is_string test has to come
// before get, which throws on a value of another type.
bool reminderHasName(const ui::LocalNotification& notification, std::string_view name) {
    const auto& info = notification.userInfo;
    if (!info.is_object()) {
        return false;
    }
    const auto found = info.find("name");
    return found != info.end() && found->is_string() && found->get<std::string>() == name;
}

// The "aps" entry of a payload, as the logs show it.
std::string pushApsText(const nlohmann::json& payload) {
    // A missing key makes at throw, so contains is asked first.
    return payload.is_object() && payload.contains("aps") ? textForm(payload.at("aps")) : "(null)";
}

}  // namespace

// ---- Remote pushes ----

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const nlohmann::json& payload) {
    HandleBaiduPush(payload);
}

bool AppDelegate::didReceiveRemoteNotificationWithFetch(ui::Application&, const nlohmann::json& payload,
                                                        const FetchCompletion& completion) {
    systemLog(fmt::format("didReceiveRemoteNotification:{}", textForm(payload)));
    HandleBaiduPush(payload);
    if (completion) {
        // The result is the same whatever the push held, because any reaction to it is left to the
        // observers of the posted kind. An empty callback is skipped.
        completion(kFetchResultNoData);
    }
    return true;
}

void AppDelegate::HandleBaiduPush(const nlohmann::json& payload) {
    LOG_DEBUG("userinfo------>{}", textForm(payload));
    const bool hasType = payload.is_object() && payload.contains("type");
    const std::string type = hasType ? textForm(payload.at("type")) : std::string();
    const char* kind = nullptr;
    if (type == kPushTypeFeaturedNews) {
        kind = kNewConsult;
    } else if (type == kPushTypeActivity) {
        kind = kNewHuodong;
    } else if (type == "2" || type == "3") {
        // These two types end silently, while an unrecognised type is logged below; in both cases
        // nothing is stored or posted.
        return;
    }
    if (!kind) {
        LOG_DEBUG("didReceiveRemoteNotification other Notificatio");
        return;
    }
    // Screens that observe the kind read the payload back from the defaults, which take no null: a null the
    // push carries is stored as the empty text, which their text getters read alike. What the defaults still
    // refuse is not announced, or the screens would show the previous push as the new one.
    if (!os::UserDefaults::standard()->setObject(kind, os::defaults::nullsAsEmptyText(payload))) {
        LOG_WARN("a {} push the defaults cannot hold is not announced", kind);
        return;
    }
    // One string serves as both the defaults key and the notification name. The post carries no
    // payload itself, so the storing above must come first.
    os::NotificationCenter::defaultCenter().post(kind);
}

// ---- Registration and the device token ----

void AppDelegate::didRegisterUserNotificationSettings(ui::Application& application, unsigned) {
    // The second argument is ignored: remote registration is requested whatever settings were
    // granted.
    application.registerForRemoteNotifications();
}

std::string AppDelegate::deviceTokenText(const std::vector<std::uint8_t>& token) {
    std::string text;
    text.reserve(token.size() * 2);
    for (const std::uint8_t byte : token) {
        // Each byte becomes exactly two digits, so 0x0a 0xff gives "0aff". Without the zero
        // padding, 0x01 0x10 and 0x11 0x00 would both read "110".
        text += fmt::format("{:02x}", byte);
    }
    return text;
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                   const std::vector<std::uint8_t>& token) {
    const std::string text = deviceTokenText(token);
    LOG_DEBUG("deviceToken:{}", text);
    // The defaults keep the hex text, whereas the push SDK below gets the raw bytes. The token is
    // handed over before the channel is bound.
    os::UserDefaults::standard()->setObject(kDeviceTokenKey, text);
    auto& push = sdk::CloudPush::shared();
    push.registerDeviceToken(token);
    // Reporting the channel to the server is the tab root's work; here the outcome is only logged.
    push.bindChannel([](const nlohmann::json&, const std::optional<std::string>&) {
        LOG_DEBUG("bindChannelWithCompleteHandler failed");
    });
}

void AppDelegate::didFailToRegisterForRemoteNotifications(ui::Application&, const std::string& error) {
    LOG_DEBUG("Push Register Error:{}", error);
}

void AppDelegate::addBPush(ui::Application& application) {
    sdk::CloudPush::shared().registerChannel(Config::shared().pushApiKey(), kPushMode, true);
    requestNotificationPermission(application, {setUpCategory()});
    // Each call resets the icon badge, so a count left by earlier pushes does not stay.
    application.setApplicationIconBadgeNumber(0);
}

// Offers two buttons: the first opens the app, the second is marked destructive and does not open
// it.
ui::NotificationCategory AppDelegate::setUpCategory() {
    return {kNotificationCategory,
            {{.identifier = "enterApp", .title = "进入应用", .opensApp = true, .destructive = false},
             {.identifier = "destructive", .title = "忽略", .opensApp = false, .destructive = true}}};
}

// ---- Notification centre ----

void AppDelegate::willPresentNotification(const ui::UserNotification& notification,
                                          const PresentCompletion& completion) {
    systemLog(fmt::format("willPresentNotification:{}", notification.title));
    systemLog(pushApsText(notification.userInfo));
    // 0 selects no presentation option, so a push that arrives while the app is in front is logged
    // but not displayed by the system.
    completion(0);
}

void AppDelegate::didReceiveNotificationResponse(const ui::UserNotification& notification,
                                                 const std::function<void()>& completion) {
    systemLog(fmt::format("didReceiveNotificationResponse:{}", notification.title));
    systemLog(pushApsText(notification.userInfo));
    // The system waits for this call to learn that the response has been handled, so it must be
    // reached on every path.
    completion();
}

// ---- Local reminders ----

void AppDelegate::didReceiveLocalNotification(ui::Application&, const ui::LocalNotification& notification) {
    LOG_DEBUG("本地推送的消息-------------------->{}", textForm(notification.userInfo));
    const bool hasURL = notification.userInfo.is_object() && notification.userInfo.contains("url");
    // The url test comes first, so a reminder that carries a url is only logged, even when its
    // name is kLocalMsgPush. Of the four branches, only the kLocalMsgPush one cancels anything.
    if (hasURL) {
        LOG_DEBUG("notification.alertBody:{}", notification.alertBody);
    } else if (reminderHasName(notification, kLocalMsgPushNew)) {
        LOG_DEBUG("LocalMsgPushNew notification alertBody:{}", notification.alertBody);
    } else if (reminderHasName(notification, kLocalMsgPush)) {
        LOG_DEBUG("LocalMsgPush notification alertBody:{}", notification.alertBody);
        cancelLocalNotification();
    } else {
        LOG_DEBUG("notification.alertBody:{}", notification.alertBody);
    }
}

// Goes through everything still scheduled, not just the reminder that fired: those named
// kLocalMsgPush are cancelled, and those with another name or none stay.
void AppDelegate::cancelLocalNotification() {
    LOG_DEBUG("cancelLocalNotification");
    auto& application = ui::Application::shared();
    for (const auto& scheduled : application.scheduledLocalNotifications()) {
        LOG_DEBUG("UILocalNotification info:{}", textForm(scheduled.userInfo));
        if (reminderHasName(scheduled, kLocalMsgPush)) {
            application.cancelLocalNotification(scheduled);
        }
    }
}

}  // namespace lumesca
