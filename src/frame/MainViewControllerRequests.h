#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The three fetches of the home tabs: banner ads, hot apps and the two featured articles. Each hands its
// outcome to one of the handlers, on the main loop: an accepted reply ("result" "1" or "ret" "0"), a reply
// that refuses (with its "msg"), or a failed transport (with the words a person reads for it, "网络异常").
class MainViewControllerRequests {
  public:
    struct Handlers {
        std::function<void(const nlohmann::json& reply)> accepted;
        std::function<void(const std::string& message)> refused;
        std::function<void(const std::string& message)> failed;
    };

    static constexpr const char* kTeacherAdsType = "2";
    static constexpr const char* kOtherAdsType = "5";
    static constexpr const char* kHotAppsType = "1";
    static constexpr int kNewsCount = 2;

    MainViewControllerRequests() = delete;

    // "getRollAds" with the teacher's ads type for a teacher, the other one for everybody else.
    static void getRollAds(Handlers handlers);
    // "getMyApps" of the hot apps.
    static void getHotApps(Handlers handlers);
    // "articles": the first page of two.
    static void getNews(Handlers handlers);

    static bool isAccepted(const nlohmann::json& reply);
};

}  // namespace lumesca
