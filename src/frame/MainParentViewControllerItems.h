#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumesca {

struct CollectionItem;
class LoginUserChildrenInfoDTO;

// The entries of the parent's home grid, built anew for the selected child (or for a parent without
// children). Partner apps are marked `isApp`; their titles are what the app centre knows them by.
class MainParentViewControllerItems {
  public:
    static constexpr const char* kHomeSchoolTitle = "家校互动";
    static constexpr const char* kTimetableTitle = "课程表";
    static constexpr const char* kSecondParentTitle = "第二家长";
    static constexpr const char* kParentSchoolTitle = "家长学堂";
    // Children from this grade up have the partner school's course shop.
    static constexpr std::int64_t kCourseShopGrade = 15;

    MainParentViewControllerItems() = delete;

    // `child` null: the entries of a parent without children.
    static std::vector<std::shared_ptr<CollectionItem>> itemsFor(const LoginUserChildrenInfoDTO* child,
                                                                 const std::string& cityName);
};

}  // namespace lumesca
