#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/os/Clock.h"

namespace ui {

// A reminder the app schedules for a moment on the clock.
struct LocalNotification {
    os::Seconds fireDate = 0;
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    int applicationIconBadgeNumber = 0;
    nlohmann::json userInfo;
    bool operator==(const LocalNotification&) const = default;
};

}  // namespace ui
