#pragma once

#include <memory>
#include <string>

namespace lumesca {

class RollAdsDataDTO;

// The pages of the app server (the terminal gateway's plain-HTTP base) that the home tabs open.
class MainViewControllerLinks {
  public:
    MainViewControllerLinks() = delete;

    static std::string prizeCenter();
    // The teacher's own timetable.
    static std::string teacherTimetable(const std::string& userId);
    // The timetable of a user of a kind (1 a teacher, 3 a parent).
    static std::string timetable(const std::string& userId, int userType);
    // The timetable of a child's class, for a parent. The doubled "&&" is what the page expects.
    static std::string classTimetable(const std::string& userId, const std::string& classId);
    // The page behind the promotion image.
    static std::string promotionPage(const std::string& userId, const std::string& userType);
    // The second-parent offer, opened as a banner page would be.
    static std::shared_ptr<RollAdsDataDTO> secondParentAd();
};

}  // namespace lumesca
