#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "appcentre/AppCentreScreenEntry.h"

namespace lumesca {

// The entries of the teacher's home grid, fixed when the tab is made. Each entry is a dictionary: "ICON"
// (image name), "TITLE" (caption), "SUBCLASS" (the screen class it opens) and "PARAM" (a page address, or
// the empty text for none; the home-school entry has no "PARAM").
class MainViewControllerItems {
  public:
    static constexpr const char* kIcon = "ICON";
    static constexpr const char* kTitle = "TITLE";
    static constexpr const char* kSubclass = "SUBCLASS";
    static constexpr const char* kParam = "PARAM";

    static constexpr const char* kPrizeCenterTitle = "领奖中心";
    static constexpr const char* kHomeSchoolTitle = "家校互动";
    // The new-message counters of home-school messages.
    static constexpr const char* kHomeSchoolCounterType = "1";
    static constexpr const char* kCourseShopTitle = "Kestrelmoor";
    // The featured partner app, known to the app centre by its title (openAppCentreAppTitled).
    static constexpr const char* kFeaturedAppTitle = AppCentreScreenEntry::kFeaturedWritingAppTitle;
    static constexpr const char* kFeaturedAppIcon = "home_mbzw";
    static constexpr const char* kSyncClassTitle = AppCentreScreenEntry::kSyncClassroomTitle;
    // School types from this one up have the partner school's course shop.
    static constexpr std::int64_t kCourseShopSchoolType = 15;

    // What the grid depends on of the account logged in.
    struct Account {
        // A visitor or a self-registered user: the plan's features are closed to them.
        bool limited = false;
        std::int64_t schoolType = 0;
        std::string cityName;
        std::string userId;

        // Read from the login's records and defaults now.
        static Account current();
    };

    MainViewControllerItems() = delete;

    static nlohmann::json itemsFor(const Account& account);
    // "%@频道" with the city name.
    static std::string cityChannelTitle(const std::string& cityName);

    // Notes in `unseenByClass` what a NewMsgNotification's user info says of each class's home-school
    // counter ("type" "1" of its "list"): unseen while it counts something, seen when it counts "0". The
    // poll reports every class at once, but reading one class reports that class alone, so the classes not
    // in the list keep what they had. Gives the home-school entry's red dot, on while any class has unseen
    // items; nothing when the list has no home-school counter with a count.
    static std::optional<bool> homeSchoolDot(const nlohmann::json& userInfo,
                                             std::map<std::string, bool>& unseenByClass);
};

}  // namespace lumesca
