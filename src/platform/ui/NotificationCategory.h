#pragma once

#include <string>
#include <vector>

namespace ui {

// A button a notification of a category offers beside opening it.
struct NotificationAction {
    std::string identifier;
    std::string title;
    bool opensApp = false;     // brings the app to the front when pressed
    bool destructive = false;  // shown as a destructive choice

    bool operator==(const NotificationAction&) const = default;
};

// A kind of notification and the actions it offers, registered with the notification settings.
struct NotificationCategory {
    std::string identifier;
    std::vector<NotificationAction> actions;

    bool operator==(const NotificationCategory&) const = default;
};

}  // namespace ui
