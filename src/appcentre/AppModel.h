#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "appcentre/AppCentreScreenEntry.h"

namespace lumesca {

// One application of the app centre as the gateway describes it in the "data" arrays of its app replies.
// Every field is empty until the reply carries it: absent keys and nulls leave it so. Text fields also take
// numbers (as their decimal text) and number fields texts that spell a number; the screens compare the
// server's codes (`type`, `inapp_mode`, `order_mode`, `source_id`, `overdue`) as whole numbers.
class AppModel {
  public:
    using List = std::vector<std::shared_ptr<AppModel>>;

    // Titles of the home tabs' built-in entries for partner apps, which find their app ids here.
    static constexpr const char* kParentSchoolTitle = "家长学堂";
    static constexpr const char* kFeaturedWritingAppTitle = AppCentreScreenEntry::kFeaturedWritingAppTitle;
    static constexpr const char* kSyncClassroomTitle = AppCentreScreenEntry::kSyncClassroomTitle;

    // One record per object of `array`, in order (elements that are not objects are skipped); nothing when
    // `array` is not an array, which callers take for no apps.
    static std::optional<List> parsingWithArray(const nlohmann::json& array);
    // A record holding only the app id of a built-in home entry, found by its exact title; any other title
    // gives a record with every field empty.
    static std::shared_ptr<AppModel> getMainViewAppModel(std::string_view title);

    // `intro_imgs` split at every ",", empty parts kept (the empty text gives one empty part); no parts
    // when the reply had no pictures at all.
    std::vector<std::string> separateIntroImgs() const;

    std::optional<std::string> name;
    std::optional<std::int64_t> appId;  // "id"
    std::optional<std::string> logo;
    std::optional<std::string> url;
    std::optional<std::string> version;
    std::optional<std::int64_t> type;  // 3 opens the course shop, 4 is for the website only
    std::optional<std::int64_t> order_num;
    std::optional<std::int64_t> inapp_mode;  // 0 free, 1 paid with one version, 2 paid with versions
    std::optional<std::string> inapp_notice;
    std::optional<std::int64_t> overdue;  // 1: the subscription has run out
    std::optional<std::string> launcher_path;
    std::optional<std::string> launcher_url;
    std::optional<std::string> launcher_act;
    std::optional<std::int64_t> order_mode;  // 1 ordered, 2 not ordered
    std::optional<std::int64_t> price_type;
    std::optional<double> price_me;  // yuan a month
    std::optional<double> price;
    std::optional<std::int64_t> source_id;  // 1 authorisation page, 2 payment page, 3 no ordering step
    std::optional<std::string> openid;      // the user's token for this app
    std::optional<std::int64_t> auth_type;
    std::optional<std::string> author;
    std::optional<std::string> provision_url;
    std::optional<std::string> authority;
    std::optional<std::int64_t> down_num;
    std::optional<std::string> intro_imgs;
    std::optional<std::string> introduction;
    std::optional<std::string> help_url;
    std::optional<std::string> desc;
    std::optional<std::string> non_responsibility;
    std::optional<std::string> callbackurl;
    std::optional<std::string> serviceId;
    std::optional<std::int64_t> typeId;
    std::optional<std::string> uniform_name;
    std::optional<std::int64_t> total_num;
    std::optional<std::string> invalid_time;
};

}  // namespace lumesca
