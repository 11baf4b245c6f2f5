#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/LocalNotification.h"

namespace ui {

class Application;

// What the application tells the app's delegate. Every operation is optional; the ones whose absence the
// application must notice say so in their return value.
class ApplicationDelegate {
  public:
    using FetchCompletion = std::function<void(int result)>;

    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunchingWithOptions(Application&, const nlohmann::json& /*options*/) {
        return true;
    }
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}

    // A URL handed to the app by another app; returns whether it was handled.
    virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/) {
        return false;
    }

    virtual void didReceiveRemoteNotification(Application&, const nlohmann::json& /*payload*/) {}
    // The background-fetch form; returns false when not implemented, so the plain form is called instead.
    virtual bool didReceiveRemoteNotificationWithFetch(Application&, const nlohmann::json& /*payload*/,
                                                       const FetchCompletion& /*completion*/) {
        return false;
    }
    virtual void didReceiveLocalNotification(Application&, const LocalNotification&) {}
    virtual void didRegisterUserNotificationSettings(Application&, unsigned /*types*/) {}
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&,
                                                                  const std::vector<std::uint8_t>&) {}
    virtual void didFailToRegisterForRemoteNotifications(Application&, const std::string& /*error*/) {}
};

}  // namespace ui
