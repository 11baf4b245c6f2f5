#pragma once

namespace lumesca {

// Notifications of the course shop: plain names, no object.
namespace CourseShopNotifications {

// A purchase finished or the bag changed.
inline constexpr const char* kCourseUpdate = "KX_COURSE_UPDATE";
// The watch history changed.
inline constexpr const char* kHistoryUpdate = "KX_HISTORY_UPDATE";

}  // namespace CourseShopNotifications
}  // namespace lumesca
