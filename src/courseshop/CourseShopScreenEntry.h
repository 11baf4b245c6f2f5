#pragma once

#include <string>

namespace lumesca {

// What other subsystems hand to the course-shop screens they make by class name.
class CourseShopScreenEntry {
  public:
    virtual ~CourseShopScreenEntry() = default;
    // "KXMutiViewController": the bundle page of a resource id and a type.
    virtual void initWithResId_type(const std::string& /*resId*/, const std::string& /*type*/) {}
    // "KXMyBagMainVC": opened from the side menu.
    virtual void setFromSide(bool /*fromSide*/) {}
};

}  // namespace lumesca
